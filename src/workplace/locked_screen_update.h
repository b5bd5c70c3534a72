#pragma once
// Holds the screen's repaints back for a batch of layer changes, also when one of them throws.
#include "workplace/workplace_screen.h"

namespace orvo {

class LockedScreenUpdate {
public:
    explicit LockedScreenUpdate(LayerScreen& screen) : m_screen(screen) { m_screen.lockUpdate(); }
    ~LockedScreenUpdate() { m_screen.unlockUpdate(); }
    LockedScreenUpdate(const LockedScreenUpdate&) = delete;
    LockedScreenUpdate& operator=(const LockedScreenUpdate&) = delete;

private:
    LayerScreen& m_screen;
};

} // namespace orvo
