#pragma once
// orvo::EditHistory — undo and redo of the project's edits: one QUndoStack, whose steps each hold
// the exact work state before and after one edit (work_state.h) and restore it through the tool
// bar's own paths.
//
// Any edit becomes undoable with one call:
//     history.record(tr("Move a tooth"), [&] { layer.PosX += 5; });
// which captures the state, runs the edit, captures again and keeps a step when something changed.
// A mouse drag is one step: beginGesture() at the press, endGesture() after the release.
//
// Saved point: the stack's clean index is where the project was last saved, loaded or begun;
// atSavedPoint() says whether the history stands there with the work as it was then. A change of
// the work made outside the history (the wizard) makes that index unreachable and is reported, so
// that the project's saved flag (saved_state.h) never claims as saved work that differs from the
// file.
#include "workplace/work_state.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

class EditHistory : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // The work state as it is now.
        std::function<WorkState()> capture;
        // Puts `state` on the screen and into the project.
        std::function<void(const WorkState&)> restore;
        // Whether edits are recorded now (not while locked, for example).
        std::function<bool()> recording;
        // A step was kept, undone or redone: where the history stands moved.
        std::function<void()> moved;
        // The work changed since the history last looked, outside it. Showing another view counts
        // too: what the step that left the view did there can no longer be compared.
        std::function<void()> changedOutside;
    };

    explicit EditHistory(Hooks hooks, QObject* parent = nullptr);
    ~EditHistory() override;

    // Runs `edit`; when it changed the work state, that change becomes one step. Nested calls,
    // calls while a step is being undone or redone and calls while suspended only run `edit`.
    // `mergeKey` other than 0: a step with the same key right before it (and no other step, undo
    // or endMerge between) takes this change in, so a slider dragged is one step.
    void record(const QString& label, const std::function<void()>& edit, int mergeKey = 0);

    // A mouse drag: the state at the press, and at the end whatever changed since is one step.
    void beginGesture();
    void endGesture(const QString& label);
    bool inGesture() const { return m_gesture.has_value(); }
    // The next record() with a merge key starts a step of its own.
    void endMerge() { m_mergeOpen = 0; }

    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    void undo();
    void redo();

    // Forgets every step (New, Load). `saved`: the project now equals its file.
    void clear(bool saved);
    // The project was just written: this is the saved state.
    void markSaved();
    // The history stands at the saved point, and the work is as it was saved.
    bool atSavedPoint() const;
    // Looks at the work now (after a step the history does not keep, such as the wizard's),
    // so that a change made there is noticed at once.
    void look();

    // record() only runs its edit while one of these lives (changes the program makes by itself,
    // such as loading a view's values into the sliders).
    class Suspend {
    public:
        explicit Suspend(EditHistory& history) : m_history(history) { ++m_history.m_suspended; }
        ~Suspend() { --m_history.m_suspended; }
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;

    private:
        EditHistory& m_history;
    };

    const QUndoStack& stack() const { return m_stack; }
    // Steps kept, and how many of them are done.
    int count() const { return m_stack.count(); }
    int index() const { return m_stack.index(); }

private:
    class Step;
    bool busy() const;
    // A change since the history last looked, made outside it: the saved state cannot come back.
    void noticeOutsideChange(const WorkState& now);
    void push(const QString& label, WorkState before, WorkState after, int mergeKey);
    // One step back (undo) or forward (redo), when no edit or drag is under way.
    void move(bool forward);
    void afterMove();

    Hooks m_hooks;
    QUndoStack m_stack;
    // The state as the history last left it; empty before its first look.
    std::optional<WorkState> m_known;
    // The state when the project was last saved or loaded.
    std::optional<WorkState> m_saved;
    std::optional<WorkState> m_gesture;
    int m_depth = 0;
    int m_suspended = 0;
    bool m_restoring = false;
    int m_mergeOpen = 0;
};

} // namespace orvo
