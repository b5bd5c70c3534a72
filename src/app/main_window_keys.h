#pragma once
// What a key released on the drawing surface does, decided without a window so that the rules
// can be tested as a table. TfmMain::workAreaKeyUp carries the decision out.
#include <Qt>

namespace main_window_keys {

enum class KeyUpAction {
    Nothing,
    MoveSelection,   // the arrows while a selection with width and height exists
    SwitchAxes,      // A: reference lines on or off
    RotateLayers,    // R: a fixed quarter turn
    NextLayerState,  // Space: move → resize → rotate → move
    MoveLayer,       // the arrows otherwise
    MeasureLine,     // M: draw a line of known length (the view's scale)
    MeasureTooth,    // Shift+M: the current tooth's width is known (the view's scale)
    SwitchReadout,   // P: the millimetre readout on or off
};

struct KeyUpDecision {
    KeyUpAction action = KeyUpAction::Nothing;
    int dx = 0;
    int dy = 0;
    friend bool operator==(const KeyUpDecision&, const KeyUpDecision&) = default;
};

// Pixels of the surface picture per arrow key: 1 with Shift, otherwise 5.
int keyStep(Qt::KeyboardModifiers modifiers);

// `sizedSelection`: the surface has a selection whose width and height are both above 0.
// The letters act whatever modifier is held; only M tells Shift apart (Shift+M: a tooth's width).
KeyUpDecision decideKeyUp(int key, Qt::KeyboardModifiers modifiers, bool sizedSelection);

// LayerState is always 0, 1 or 2; writing any value keeps its remainder (negative values too).
int normalizedLayerState(int value);

} // namespace main_window_keys
