#pragma once
// The small windows the main window places on its drawing surface: the colour picker, the tooth
// picker and the annotation window. The main window needs only these operations of them.
class QWidget;

namespace orvo {

class ToothPickerInterface {
public:
    virtual ~ToothPickerInterface() = default;
    virtual QWidget* PickerWindow() = 0;
    // Shows the teeth of the current view, then the picker.
    virtual void Execute() = 0;
    // Brings the buttons up to date with the current view without showing the picker.
    virtual void UpdateTooth() = 0;
};

class AnnotationWindowInterface {
public:
    virtual ~AnnotationWindowInterface() = default;
    // Opens the window on vector object `hObj` and returns at once (the window is modeless).
    virtual void Execute(int hObj) = 0;
    virtual void CloseWindow() = 0;
};

} // namespace orvo
