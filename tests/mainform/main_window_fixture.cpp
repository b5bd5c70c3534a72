/*
 * Gives the GUI tests a main window per test, plain coloured windows to put under it, real clicks
 * and colour reads. SetUp builds the main window and joins it to the recording tool bar but leaves
 * it hidden, so a test can first place other windows and then call showMain. Screen pixels and
 * layer pictures both go through colorAt, so their colours compare directly. Whatever goes through
 * the X server takes effect later, which is why the helpers wait for events or poll instead of
 * reading at once.
 */
#include "main_window_fixture.h"

#include "platform/desktop/desktop_capture.h"
#include "skin/geometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace orvo::testing {

SolidWindow::SolidWindow(const QRect& screenRect, QColor color)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_color(color)
{
    setGeometry(screenRect);
}

void SolidWindow::setColor(QColor color)
{
    m_color = color;
    update();
}

void SolidWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void SolidWindow::mousePressEvent(QMouseEvent* event) { presses.push_back(event->globalPosition().toPoint()); }

void settle() { ASSERT_TRUE(syncWithServer()) << "the X server did not answer"; }

void xClick(QPoint global)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(x11 && x11->display()) << "the tests need X11";
    Display* display = x11->display();
    // X works in native pixels: with Qt's high-DPI scaling they are finer than Qt's.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The button events carry no position of their own, so the pointer has to move first. With a
    // ratio of 2, global (200, 200) becomes native (400, 400).
    XTestFakeMotionEvent(display, -1, qRound(global.x() * ratio), qRound(global.y() * ratio), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    settle();
}

QColor colorAt(const Bitmap& bitmap, QPoint p)
{
    // Alpha is dropped: the result is always opaque and compares equal to a QColor made from three
    // components.
    const Rgba c = bitmap.pixel(p.x(), p.y());
    return QColor(c.r, c.g, c.b);
}

QColor screenColorAt(QPoint global) { return colorAt(captureScreenRect(QRect(global, QSize(1, 1))), {0, 0}); }

QColor screenColorOnceAt(QPoint global, QColor expected)
{
    QColor seen;
    // The assignment keeps the last reading, so after a timeout the caller's comparison reports
    // the colour really seen.
    waitUntil([&] { return (seen = screenColorAt(global)) == expected; });
    return seen;
}

Bitmap solidBitmap(int width, int height, QColor color)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, Rgba{std::uint8_t(color.red()), std::uint8_t(color.green()),
                                       std::uint8_t(color.blue()), 255});
    return bitmap;
}

TfmMainOptions MainWindowTest::options()
{
    TfmMainOptions o;
    o.captureWait = 60ms;
    o.startDelay = 5ms;
    o.arguments = QStringList();
    return o;
}

void MainWindowTest::SetUp()
{
    main = std::make_unique<TfmMain>(nullptr, options());
    main->SetToolBar(&toolBar);
    toolBar.currentView = nullptr;
}

void MainWindowTest::TearDown()
{
    // Destroyed before settle, so that the events this causes are handled within this test and not
    // the next.
    main.reset();
    settle();
}

void MainWindowTest::showMain()
{
    ASSERT_TRUE(showAndWait(main.get())) << "the main window was not exposed";
    // The start timer hands the project to the tool bar once it has run.
    ASSERT_TRUE(waitUntil([&] { return !main->startApp->isActive(); })) << "the start timer did not run";
}

int MainWindowTest::addSolidLayer(QColor color, QRect surfaceRect)
{
    const int index = main->workArea->addLayer();
    SurfaceLayer& layer = main->workArea->layer(index);
    layer.bitmap = solidBitmap(surfaceRect.width(), surfaceRect.height(), color);
    layer.PosX = surfaceRect.x();
    layer.PosY = surfaceRect.y();
    layer.VisibleBox = false;
    // Called once the picture and position are both set.
    main->workArea->updateSurface();
    return index;
}

// With the work area at (30, 40), window position (100, 100) is global (130, 140).
QPoint MainWindowTest::global(QPoint windowPos) const { return QPoint(WorkAreaLeft, WorkAreaTop) + windowPos; }

} // namespace orvo::testing
