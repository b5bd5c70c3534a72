#include "workplace/edit_history.h"

#include <QUndoCommand>

#include <utility>

namespace orvo {

// One edit: the state before and after it. Pushing does not run it again (it has already
// happened); undo and redo put the one or the other state back.
class EditHistory::Step : public QUndoCommand {
public:
    Step(EditHistory& history, const QString& label, WorkState before, WorkState after, int mergeKey)
        : QUndoCommand(label), m_history(history), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(mergeKey)
    {
    }

    void undo() override { m_history.m_hooks.restore(m_before); }
    void redo() override
    {
        if (m_pushed)
            m_history.m_hooks.restore(m_after);
        m_pushed = true;
    }
    int id() const override { return m_mergeKey == 0 ? -1 : m_mergeKey; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const Step*>(other);
        if (m_history.m_mergeOpen != m_mergeKey || next->m_mergeKey != m_mergeKey)
            return false;
        m_after = next->m_after;
        // A slider dragged back to where it started leaves nothing to undo.
        if (sameWork(m_before, m_after))
            setObsolete(true);
        return true;
    }

    // The project was saved after outside changes (the wizard, say): redoing this step must give
    // what was saved.
    void setAfter(WorkState after) { m_after = std::move(after); }

private:
    EditHistory& m_history;
    WorkState m_before;
    WorkState m_after;
    int m_mergeKey;
    bool m_pushed = false;
};

EditHistory::EditHistory(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks))
{
    // Nothing has been saved or loaded yet.
    m_stack.resetClean();
}

EditHistory::~EditHistory() = default;

bool EditHistory::busy() const
{
    return m_depth > 0 || m_suspended > 0 || m_restoring || (m_hooks.recording && !m_hooks.recording());
}

void EditHistory::noticeOutsideChange(const WorkState& now)
{
    if (m_known && !sameWork(*m_known, now)) {
        m_stack.resetClean();
        m_saved.reset();
        m_mergeOpen = 0;
        if (m_hooks.changedOutside)
            m_hooks.changedOutside();
    }
}

void EditHistory::look()
{
    if (busy() || m_gesture)
        return;
    WorkState now = m_hooks.capture();
    noticeOutsideChange(now);
    m_known = std::move(now);
}

bool EditHistory::atSavedPoint() const
{
    return m_stack.isClean() && m_saved && m_known && sameWork(*m_saved, *m_known);
}

void EditHistory::record(const QString& label, const std::function<void()>& edit, int mergeKey)
{
    if (busy()) {
        edit();
        return;
    }
    WorkState before = m_hooks.capture();
    if (m_gesture) {
        // What the drag has changed so far is a step of its own, so that nothing slips between.
        if (!sameWork(*m_gesture, before))
            push(tr("Edit on the surface"), std::move(*m_gesture), before, 0);
        m_gesture = before;
    } else {
        noticeOutsideChange(before);
    }
    {
        ++m_depth;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{m_depth};
        edit();
    }
    WorkState after = m_hooks.capture();
    if (m_gesture)
        m_gesture = after;
    if (sameWork(before, after)) {
        m_known = std::move(after);
        return;
    }
    push(label, std::move(before), std::move(after), mergeKey);
}

void EditHistory::beginGesture()
{
    if (busy())
        return;
    WorkState now = m_hooks.capture();
    noticeOutsideChange(now);
    m_known = now;
    m_gesture = std::move(now);
    m_mergeOpen = 0;
}

void EditHistory::endGesture(const QString& label)
{
    if (!m_gesture)
        return;
    WorkState before = std::move(*m_gesture);
    m_gesture.reset();
    if (busy())
        return;
    WorkState after = m_hooks.capture();
    if (sameWork(before, after)) {
        m_known = std::move(after);
        return;
    }
    push(label, std::move(before), std::move(after), 0);
}

void EditHistory::push(const QString& label, WorkState before, WorkState after, int mergeKey)
{
    m_known = after;
    auto* step = new Step(*this, label, std::move(before), std::move(after), mergeKey);
    m_stack.push(step);
    m_mergeOpen = mergeKey;
    // Every kept step changed the plan, so the file no longer holds it (unless a merged slider
    // came back to where it was saved).
    if (m_hooks.moved)
        m_hooks.moved();
}

void EditHistory::undo() { move(false); }

void EditHistory::redo() { move(true); }

void EditHistory::move(bool forward)
{
    if (!(forward ? m_stack.canRedo() : m_stack.canUndo()) || m_gesture || m_depth > 0 || m_restoring)
        return;
    noticeOutsideChange(m_hooks.capture());
    m_restoring = true;
    struct Leave {
        bool& restoring;
        ~Leave() { restoring = false; }
    } leave{m_restoring};
    if (forward)
        m_stack.redo();
    else
        m_stack.undo();
    afterMove();
}

void EditHistory::afterMove()
{
    // The clean index alone is not enough: a step's state is the one it saw, and the file holds the
    // one that was saved (atSavedPoint compares the two).
    m_known = m_hooks.capture();
    m_mergeOpen = 0;
    if (m_hooks.moved)
        m_hooks.moved();
}

void EditHistory::clear(bool saved)
{
    m_gesture.reset();
    m_stack.clear();
    m_mergeOpen = 0;
    m_known = m_hooks.capture();
    if (saved) {
        m_stack.setClean();
        m_saved = m_known;
    } else {
        m_stack.resetClean();
        m_saved.reset();
    }
}

void EditHistory::markSaved()
{
    m_known = m_hooks.capture();
    m_saved = m_known;
    if (m_stack.index() > 0)
        if (const auto* done = dynamic_cast<const Step*>(m_stack.command(m_stack.index() - 1)))
            const_cast<Step*>(done)->setAfter(*m_known);
    m_stack.setClean();
    m_mergeOpen = 0;
}

} // namespace orvo
