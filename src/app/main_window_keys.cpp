/*
 * Maps a released key, its modifiers and the selection state to one action with an offset, and
 * wraps layer states into their range. Arrows are resolved first because their meaning depends on
 * the selection; the letters count only without a sized one.
 */
#include "app/main_window_keys.h"

namespace main_window_keys {

namespace {

// Returns whether the key is an arrow and zeroes both offsets for other keys. Surface y grows
// downwards, so Up is negative.
bool arrowDelta(int key, int step, int& dx, int& dy)
{
    dx = dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; return true;
    case Qt::Key_Right: dx = step; return true;
    case Qt::Key_Up: dy = -step; return true;
    case Qt::Key_Down: dy = step; return true;
    default: return false;
    }
}

} // namespace

int keyStep(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ShiftModifier) ? 1 : 5; }

KeyUpDecision decideKeyUp(int key, Qt::KeyboardModifiers modifiers, bool sizedSelection)
{
    KeyUpDecision d;
    const bool arrow = arrowDelta(key, keyStep(modifiers), d.dx, d.dy);
    if (sizedSelection) {
        d.action = arrow ? KeyUpAction::MoveSelection : KeyUpAction::Nothing;
        return d;
    }
    if (arrow)
        d.action = KeyUpAction::MoveLayer;
    else if (key == Qt::Key_A)
        d.action = KeyUpAction::SwitchAxes;
    else if (key == Qt::Key_R)
        d.action = KeyUpAction::RotateLayers;
    else if (key == Qt::Key_Space)
        d.action = KeyUpAction::NextLayerState;
    else if (key == Qt::Key_M)
        d.action = modifiers.testFlag(Qt::ShiftModifier) ? KeyUpAction::MeasureTooth : KeyUpAction::MeasureLine;
    else if (key == Qt::Key_P)
        d.action = KeyUpAction::SwitchReadout;
    return d;
}

int normalizedLayerState(int value)
{
    // The remainder takes the sign of the dividend: -1 % 3 is -1, which the next line turns into
    // 2.
    const int r = value % 3;
    return r < 0 ? r + 3 : r;
}

} // namespace main_window_keys
