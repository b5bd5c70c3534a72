#pragma once
// What the pickers' GUI tests share: the real main window with its real pickers, a recording
// tool bar for the main window's side and a fake one for the pickers' side, real X clicks.
#include "app/main_window.h"
#include "dialogs/enter_adnotation.h"
#include "workplace/picker_hosts.h"
#include "dialogs/select_color.h"
#include "dialogs/tooth_selection.h"
#include "mainform/recording_tool_bar.h"
#include "model/orvo_custom_view.h"
#include "platform/surface/drawing_surface.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/skin_button.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::testing {

// The tool bar as the pickers see it: the current view and tooth, the contour colour and btnColor.
class FakePickerToolBar : public ToothPickerHost, public ColorPickerHost {
public:
    TOrvoCustomView* CurrentView() const override { return view; }
    int CurrentTooth() const override { return currentTooth; }
    void SetCurrentTooth(int tooth) override
    {
        calls << QString("SetCurrentTooth(%1)").arg(tooth);
        currentTooth = tooth;
    }
    void EnableNext() override { calls << "EnableNext"; }
    void SetColorButtonPictures(const QImage& normal, const QImage& mouseOver, const QImage& down) override
    {
        btnColor.setPicture(SkinButton::PicNormal, normal);
        btnColor.setPicture(SkinButton::PicMouseOver, mouseOver);
        btnColor.setPicture(SkinButton::PicDown, down);
    }
    void SetContourColor(Color color) override
    {
        calls << QString("SetContourColor(0x%1)").arg(color, 6, 16, QChar('0'));
        contourColor = color;
    }
    void RefreshCurrentLayer() override { calls << "RefreshCurrentLayer"; }

    TOrvoCustomView* view = nullptr;
    int currentTooth = -1;
    Color contourColor = 0x123456;
    SkinButton btnColor;
    QStringList calls;
};

class PickersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the main window (set-up mode) and lets its start timer run.
    void showMain();
    // Set-up mode shows the background centred; overlay mode fills the window with a capture.
    void enterOverlayMode();

    // A real click of the left button in the middle of `control` (or at `pos` inside it).
    static void click(QWidget* control);
    static void click(QWidget* control, QPoint pos);
    // A real double click at a surface widget position.
    void doubleClickSurface(QPoint widgetPos);

    TfmToothSelection* toothPicker() const;
    TfmSelectColor* colorPicker() const;
    // The vestibular view, current, with these teeth chosen.
    TOrvoCustomView* viewWithTeeth(std::initializer_list<int> teeth);
    // A marker of the main window's defaults at `surfacePos` with `text`.
    int addMarker(QPoint surfacePos, const std::string& text);

    RecordingToolBar toolBar;
    FakePickerToolBar pickerHost;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmEnterAdnotation> annotation;
};

} // namespace orvo::testing
