#pragma once
// A tool bar for the main window's tests: a small real window with the two buttons the main
// window looks at, recording every call it receives.
#include "app/tool_bar_interface.h"
#include "platform/widgets/skin_button.h"

#include <QStringList>
#include <QWidget>

namespace orvo::testing {

class RecordingToolBar : public ToolBarInterface {
public:
    RecordingToolBar()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(95, 50, 178, 300);
        annotation = new SkinButton(&window);
        annotation->setObjectName("btnAnnotation");
        annotation->setGroupIndex(33);
        annotation->setAllowAllUp(true);
        annotation->setEnabled(false);
        next = new SkinButton(&window);
        next->setObjectName("btnNext");
        next->setEnabled(false);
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
        calls << QString("SetTransparentForm(%1)").arg(value);
        transparentForm = value;
    }
    TOrvoCustomView* CurrentView() const override { return currentView; }
    void SetLastSelection(const QRect& selection) override
    {
        calls << "SetLastSelection";
        lastSelection = selection;
    }
    bool SysMonitorMagActive() const override { return magActive; }
    SkinButton* btnAnnotation() override { return annotation; }
    SkinButton* btnNext() override { return next; }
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

    // Annotation mode: the annotation button enabled and down.
    void setAnnotationMode(bool on)
    {
        annotation->setEnabled(on);
        annotation->setDown(on);
    }

    QWidget window;
    SkinButton* annotation;
    SkinButton* next;
    QStringList calls;
    TOrvoViews* views = nullptr;
    TOrvoCustomView* currentView = nullptr;
    QRect lastSelection;
    bool transparentForm = false;
    bool magActive = false;
    bool axesLayerActive = false;
};

} // namespace orvo::testing
