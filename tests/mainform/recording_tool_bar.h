/*
 * Stands in for the real tool bar behind ToolBarInterface, so that a test can see what the main
 * window asks of it. Commands append their name, some with an argument, to one list in the order
 * they arrive, while the state queries answer straight from public fields and leave no entry. A
 * test can therefore set a field to steer its caller and read the list afterwards. Undoable edits
 * go to a list of their own.
 */
#pragma once
// A tool bar for the main window's tests: a small real window, recording every call it receives.
#include "toolbar/tool_bar_interface.h"

#include <QStringList>
#include <QWidget>

namespace orvo::testing {

class RecordingToolBar : public ToolBarInterface {
public:
    RecordingToolBar()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(95, 50, 178, 300);
    }

    QWidget* ToolBarWindow() override { return &window; }
    void SetViewList(TOrvoViews* viewList) override
    {
        calls << "SetViewList";
        views = viewList;
    }
    bool TransparentForm() const override { return transparentForm; }
    void SetTransparentForm(bool value) override
    {
        // The bool is written as a number: true is recorded as "SetTransparentForm(1)", which a
        // test has to match exactly.
        calls << QString("SetTransparentForm(%1)").arg(value);
        transparentForm = value;
    }
    TOrvoCustomView* CurrentView() const override { return currentView; }
    void SelectionDrawn(const QRect& selection) override
    {
        calls << "SelectionDrawn";
        lastSelection = selection;
    }
    bool SysMonitorMagActive() const override { return magActive; }
    bool AnnotationMode() const override { return annotationMode; }
    void LoadFromFile(const QString& fileName) override { calls << "LoadFromFile(" + fileName + ")"; }
    void StartWin32Support() override
    {
        calls << "StartWin32Support";
        magActive = true;
    }
    void StopWin32Support() override
    {
        calls << "StopWin32Support";
        magActive = false;
    }
    bool IsAxesLayerActive() override { return axesLayerActive; }
    void TestAddAxes(bool testSelected) override { calls << QString("TestAddAxes(%1)").arg(testSelected); }
    void TestRemoveAxes() override { calls << "TestRemoveAxes"; }
    void FixedRotateLayers() override { calls << "FixedRotateLayers"; }
    void StartMeasureLine() override { calls << "StartMeasureLine"; }
    void MeasureCurrentTooth() override { calls << "MeasureCurrentTooth"; }
    void SwitchReadout() override { calls << "SwitchReadout"; }

    // The undo history's steps (the real history is what marks the project unsaved).
    void RecordEdit(const QString& label, const std::function<void()>& edit) override
    {
        // The label goes in before the edit runs, so an edit that records another one leaves the
        // outer label first. Nothing is kept for undoing it.
        edits << label;
        edit();
    }

    void setAnnotationMode(bool on) { annotationMode = on; }

    // A member, not a heap object: it must not still have a Qt parent when that parent is
    // destroyed, since a parent deletes its children.
    QWidget window;
    QStringList calls;
    QStringList edits;
    TOrvoViews* views = nullptr;
    TOrvoCustomView* currentView = nullptr;
    QRect lastSelection;
    bool transparentForm = false;
    bool magActive = false;
    bool axesLayerActive = false;
    bool annotationMode = false;
};

} // namespace orvo::testing
