// TfmMain: layer 0 (the background picture or the desktop capture) and the see-through modes.
#include "app/main_window.h"

#include "app/main_window_see_through.h"
#include "app/main_window_support.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/input_catcher.h"
#include "platform/desktop/window_effects.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <optional>
#include <vector>

namespace orvo {

using namespace main_window_support;

void TfmMain::KeepOnTop()
{
    if (!FTransparentWnd || !m_toolBar)
        return;
    QWidget* toolBar = m_toolBar->ToolBarWindow();
    if (toolBar && toolBar->isVisible())
        setTopmost(toolBar, true);
}

// ---- background and capture -------------------------------------------------------------------------

void TfmMain::SetBackImage(const QString& value)
{
    if (value == FBackImage)
        return;
    FBackImage = value;
    backLayer().bitmap = repositoryPicture(value);
    backLayer().setScreenPicture(repositoryScreenPicture(value));
    workArea->updateSurface();
}

void TfmMain::ReloadBackImage()
{
    const QString name = FBackImage;
    FBackImage.clear();
    SetBackImage(name);
}

void TfmMain::waitForScreen()
{
    // What lay beneath repaints now; our own windows may repaint too, but no input is taken
    // while the windows are away.
    QElapsedTimer waited;
    waited.start();
    const qint64 wait = m_options.captureWait.count();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(5);
    } while (waited.elapsed() < wait);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmMain::waitUntilBackOnScreen(const std::vector<QWidget*>& windows)
{
    QElapsedTimer waited;
    waited.start();
    const auto back = [&] { return std::all_of(windows.begin(), windows.end(), isBackOnScreen); };
    while (!back() && waited.elapsed() < kBackOnScreenWait.count()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(2);
    }
}

const Bitmap& TfmMain::CaptureScreen(bool AHide)
{
    FBackWindow = Bitmap(WorkAreaWidth, WorkAreaHeight);
    QWidget* toolBar = m_toolBar ? m_toolBar->ToolBarWindow() : nullptr;
    // Our windows leave the screen but stay mapped: the window the user works in keeps the
    // keyboard focus, so the keys typed next (Ctrl+S, the arrows, Space) still reach it.
    std::vector<QWidget*> withdrawn;
    std::optional<InputCatcher> catcher;
    m_capturing = true;
    if (AHide) {
        catcher.emplace();
        for (QWidget* window : {static_cast<QWidget*>(this), toolBar})
            if (window && window->isVisible() && !window->isMinimized() && !isWithdrawnFromScreen(window)) {
                withdrawFromScreen(window);
                withdrawn.push_back(window);
            }
        waitForScreen();
    }
    if (screenPixelRatio() == 1.0) {
        FBackWindow = captureScreenRect(workAreaRect());
        FBackWindowNative = Bitmap();
    } else {
        // The physical screen's pixels too, for the surface to show the capture as sharp as the
        // screen did.
        FBackWindowNative = captureScreenNativePixels(workAreaRect());
        FBackWindow = deviceIndependentCapture(FBackWindowNative, workAreaRect().size());
    }
    if (AHide) {
        for (QWidget* window : withdrawn)
            returnToScreen(window);
        // A click the catcher holds is played again once it can reach the window it was meant for.
        waitUntilBackOnScreen(withdrawn);
        catcher.reset();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_capturing = false;
    if (AHide)
        m_sinceCapture.start();
    return FBackWindow;
}

void TfmMain::UpdateBackImage(bool AHide)
{
    int index = workArea->currentLayer();
    workArea->setCurrentLayer(0);
    backLayer().bitmap = CaptureScreen(AHide);
    backLayer().setScreenPicture(FBackWindowNative);
    if (index == 0 && workArea->layerCount() > 1)
        index = workArea->layerCount() - 1;
    workArea->setCurrentLayer(std::min(index, workArea->layerCount() - 1));
    workArea->updateSurface();
}

void TfmMain::ClearLayers()
{
    workArea->setCurrentLayer(0);
    while (workArea->layerCount() > 1)
        workArea->removeLayer(workArea->layerCount() - 1);
}

// ---- modes ------------------------------------------------------------------------------------------

void TfmMain::SetTransparentForm(bool value)
{
    FTransparentForm = value;
    if (value) {
        btnInfo->hide();
        btnHelp->hide();
        UpdateBackImage(true);
    } else {
        btnInfo->show();
        btnHelp->show();
        ReloadBackImage();
    }
}

void TfmMain::HideBackLayer()
{
    backLayer().Visible = false;
    m_seeThrough->start();
    workArea->updateSurface();
}

void TfmMain::ShowBackLayer()
{
    backLayer().Visible = true;
    m_seeThrough->stop();
    workArea->updateSurface();
}

void TfmMain::SetTransparentWnd(bool value)
{
    FTransparentWnd = value;
    if (value) {
        HideBackLayer();
        setClickThrough(this, true);
        setTopmost(this, true);
        // The tool bar must stay above the overlay it controls.
        KeepOnTop();
    } else {
        UpdateBackImage(true);
        ShowBackLayer();
        setClickThrough(this, false);
        setTopmost(this, false);
        // Back in the normal stacking a window manager leaves it wherever that band ends, under
        // windows the user opened meanwhile; the tool bar stays above it.
        raise();
        if (QWidget* toolBar = m_toolBar ? m_toolBar->ToolBarWindow() : nullptr; toolBar && toolBar->isVisible())
            toolBar->raise();
    }
}

void TfmMain::SetAlphaBlend(bool on)
{
    FAlphaBlend = on;
    applyOpacity();
}

void TfmMain::SetAlphaBlendValue(int value)
{
    FAlphaBlendValue = std::clamp(value, 0, 255);
    applyOpacity();
}

void TfmMain::applyOpacity() { setWindowOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0); }

QRegion TfmMain::SeeThroughShape() const { return m_seeThrough->shape(); }

} // namespace orvo
