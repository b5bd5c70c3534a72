#pragma once
// What the main window asks of the tool bar — no more. TfmToolBar implements it; the main
// window's tests use a recording implementation. The names are the tool bar's own.
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace orvo {

class TOrvoViews;
class TOrvoCustomView;

class ToolBarInterface {
public:
    virtual ~ToolBarInterface() = default;

    // The tool bar's top-level window: hidden and shown again around a desktop capture, kept on
    // top while the workplace is locked; its visibility is the tool bar's `Visible`.
    virtual QWidget* ToolBarWindow() = 0;

    virtual void SetViewList(TOrvoViews* viewList) = 0;
    virtual bool TransparentForm() const = 0;
    virtual void SetTransparentForm(bool value) = 0;
    // The view being worked on, or null.
    virtual TOrvoCustomView* CurrentView() const = 0;
    // The user drew a selection on the surface (x, y, width, height): the tool bar keeps it as its
    // LastSelection and lets the wizard go on (its Next).
    virtual void SelectionDrawn(const QRect& selection) = 0;
    // The system monitor's MagActive: whether the magnifier support is on.
    virtual bool SysMonitorMagActive() const = 0;

    // The colour button on the screen, which the colour picker opens beside; empty without one.
    virtual QRect ColorButtonScreenRect() const { return {}; }

    // Marker editing is on (the tool bar's annotation button is enabled and pressed).
    virtual bool AnnotationMode() const = 0;

    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void StartWin32Support() = 0;
    virtual void StopWin32Support() = 0;
    virtual bool IsAxesLayerActive() = 0;
    virtual void TestAddAxes(bool testSelected) = 0;
    virtual void TestRemoveAxes() = 0;
    virtual void FixedRotateLayers() = 0;

    // Runs `edit` as one step of the project's undo history (only runs it without a history).
    virtual void RecordEdit(const QString& label, const std::function<void()>& edit)
    {
        (void)label;
        edit();
    }

    // Millimetres (key M, Shift+M, P). The tool bar decides whether the mode allows them.
    // M: a measuring line of known length gives the current view its scale.
    virtual void StartMeasureLine() = 0;
    // Shift+M: the current tooth layer's known width gives the scale.
    virtual void MeasureCurrentTooth() = 0;
    // P: the readout of millimetres, ratios and proportions on or off.
    virtual void SwitchReadout() = 0;
};

} // namespace orvo
