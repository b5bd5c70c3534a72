#pragma once
// While our windows are off the screen for a capture, a click meant for them would reach
// whatever lies beneath (another program's window) and be lost to us. An input-only window over
// the screen takes the pointer's presses, releases and moves meanwhile: it has no pixels, so the
// capture sees through it. Once it is gone they are played again, in order, where they were made,
// and reach our windows as if the capture had not been there. Keys need nothing: our window
// keeps the keyboard focus, and Qt holds them until the capture is over.
#include <memory>

class QTimer;

namespace orvo {

class InputCatcher {
public:
    InputCatcher();  // over the whole screen, above every window
    ~InputCatcher(); // the pointer input it took is played again once the event loop runs
    InputCatcher(const InputCatcher&) = delete;
    InputCatcher& operator=(const InputCatcher&) = delete;

    // Whether the catcher is on the screen (not on a display without X11).
    bool active() const { return m_window != 0; }

private:
    unsigned long m_window = 0;
    // A window manager restacking its windows meanwhile may put one above the catcher.
    std::unique_ptr<QTimer> m_keepOnTop;
};

} // namespace orvo
