/*
 * Sets up the main window with a tool bar and picker host supplied by the test, and gives the
 * tests helpers to show it, click in it and fill its project. Helpers that act on the screen
 * mostly end by settling, so that the X server's events are handled before a test looks at the
 * result. The pickers are looked up among the main window's children.
 */
#include "pickers_fixture.h"

#include "app/main_window_picker_host.h"
#include "model/orvo_views.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/drawing_surface.h"

#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>

namespace orvo::testing {

using namespace std::chrono_literals;

namespace {

// Everything the X server made so far has reached the windows and been handled.
void settle() { ASSERT_TRUE(syncWithServer()) << "the X server did not answer"; }

} // namespace

void PickersTest::SetUp()
{
    TfmMainOptions options;
    options.captureWait = 60ms;
    options.startDelay = 5ms;
    options.arguments = QStringList();
    main = std::make_unique<TfmMain>(nullptr, options);
    main->SetToolBar(&toolBar);
    annotation.reset(CreateAnnotationWindow(*main));
    // The same host object serves in both roles.
    CreatePickers(*main, pickerHost, pickerHost);
}

void PickersTest::TearDown()
{
    // The annotation window was made for this main window, so it goes while that still exists.
    annotation.reset();
    main.reset();
    settle();
}

void PickersTest::showMain()
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), kPatientWaitMs));
    settle();
}

void PickersTest::enterOverlayMode()
{
    main->SetTransparentForm(true);
    settle();
}

void PickersTest::click(QWidget* control) { click(control, control->rect().center()); }

void PickersTest::click(QWidget* control, QPoint pos)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    clickAt(control->mapToGlobal(pos));
    settle();
}

void PickersTest::doubleClickSurface(QPoint widgetPos)
{
    const QPoint global = main->workArea->mapToGlobal(widgetPos);
    doubleClickAt(global);
}

// Null when the main window has no such child at the moment.
TfmToothSelection* PickersTest::toothPicker() const { return main->findChild<TfmToothSelection*>(); }
TfmSelectColor* PickersTest::colorPicker() const { return main->findChild<TfmSelectColor*>(); }

// Enables the given teeth on top of those already enabled, then makes this view current for both
// the picker host and the tool bar, so that the two agree.
TOrvoCustomView* PickersTest::viewWithTeeth(std::initializer_list<int> teeth)
{
    TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
    view->SetEnabled(true);
    for (int n : teeth)
        view->GetTeethByIndex(n)->SetEnabled(true);
    pickerHost.view = view;
    toolBar.currentView = view;
    return view;
}

int PickersTest::addMarker(QPoint surfacePos, const std::string& text)
{
    const int handle = main->workArea->addObject();
    VectorObject& marker = main->workArea->object(handle);
    marker.left = surfacePos.x();
    marker.top = surfacePos.y();
    marker.text = text;
    // Called once the marker's fields are filled in, so that the surface is updated with its final
    // place and text.
    main->workArea->updateSurface();
    return handle;
}

} // namespace orvo::testing
