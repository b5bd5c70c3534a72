/*
 * Combines the caller's history position with one flag that only a new save mark clears.
 */
#include "workplace/saved_state.h"

namespace orvo {

void SavedState::markSaved() { m_changedOutside = false; }

void SavedState::noteOutsideChange() { m_changedOutside = true; }

bool SavedState::isSaved(bool historyAtSavedPoint) const { return historyAtSavedPoint && !m_changedOutside; }

} // namespace orvo
