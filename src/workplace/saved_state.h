#pragma once
// orvo::SavedState — the one rule for whether the project equals its file. It does while the edit
// history stands at the point where the project was last saved, loaded or begun, and nothing the
// history does not keep has changed since: the set-up pages (the patient's name, the teeth and
// views ticked, a photo loaded) and the wizard's own steps are not undoable, so once they changed
// the project, no undo brings the file's state back.
namespace orvo {

class SavedState {
public:
    // Save, Load, New: the project as it is now is the saved one.
    void markSaved();
    // A change the history does not keep.
    void noteOutsideChange();
    bool changedOutsideHistory() const { return m_changedOutside; }
    // `historyAtSavedPoint`: the history stands where the project was marked saved.
    bool isSaved(bool historyAtSavedPoint) const;

private:
    bool m_changedOutside = false;
};

} // namespace orvo
