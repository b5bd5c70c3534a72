#pragma once
// What the main window's GUI tests share: a main window with a recording tool bar, solid windows
// to lie beneath it, real X input and screen reads.
#include "app/main_window.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "image/bitmap.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "recording_tool_bar.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvo::testing {

using namespace std::chrono_literals;

// A frameless top-level window of one colour that records the mouse presses it receives
// (global positions).
class SolidWindow : public QWidget {
public:
    SolidWindow(const QRect& screenRect, QColor color);
    void setColor(QColor color);
    std::vector<QPoint> presses;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_color;
};

// Waits until every event the X server made so far (maps, exposes, input) has been handed to the
// windows and they have handled it (repaints, deferred slots).
void settle();

// A real click of the left button at a global position, through the X server (XTest), as a user
// would make it: it reaches whichever window X finds there.
void xClick(QPoint global);
// The screen's colour at a global position.
QColor screenColorAt(QPoint global);
// The screen's colour at a global position once it is `expected`, or after a generous wait
// whatever it is then: what a repaint changes reaches the screen later on a loaded machine.
QColor screenColorOnceAt(QPoint global, QColor expected);
QColor colorAt(const Bitmap& bitmap, QPoint p);

// A picture of one opaque colour.
Bitmap solidBitmap(int width, int height, QColor color);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the main window and lets its start timer run.
    void showMain();
    // A new layer of one colour at `pos` (surface-picture pixels); it becomes current.
    int addSolidLayer(QColor color, QRect surfaceRect);
    // The work area's origin in global coordinates plus a window position.
    QPoint global(QPoint windowPos) const;

    TfmMainOptions options();
    RecordingToolBar toolBar;
    ScriptedUserDialogs dialogs;
    std::unique_ptr<TfmMain> main;
};

} // namespace orvo::testing
