// Capturing a screen rectangle: the pixels equal what a known window shows there.
#include "desktop/gui_fixtures.h"
#include "platform/desktop/desktop_capture.h"
#include "platform/desktop/testing/x11_session.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Four coloured quarters, so a capture taken from the wrong place cannot pass.
class Quarters : public QWidget {
public:
    // Without a frame the window's geometry is exactly the painted area, so screen positions
    // convert to window positions by subtraction alone.
    Quarters() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
    // Painting and expectation both take their colours from here, so the two cannot drift apart.
    static QColor colourAt(int x, int y, QSize size)
    {
        const bool right = x >= size.width() / 2, low = y >= size.height() / 2;
        return right ? (low ? QColor(250, 250, 0) : QColor(0, 0, 240)) : (low ? QColor(0, 230, 0) : QColor(220, 0, 0));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int w = width(), h = height();
        // The right and lower quarters take the remainder of an odd size. A width of 5 splits into
        // 2 and 3, which agrees with colourAt calling x >= 2 the right half.
        painter.fillRect(0, 0, w / 2, h / 2, colourAt(0, 0, size()));
        painter.fillRect(w / 2, 0, w - w / 2, h / 2, colourAt(w - 1, 0, size()));
        painter.fillRect(0, h / 2, w / 2, h - h / 2, colourAt(0, h - 1, size()));
        painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, colourAt(w - 1, h - 1, size()));
    }
};

// Alpha must be 255 whatever the colour, also for the black that stands for places off the screen.
void expectPixel(const Bitmap& shot, int x, int y, QColor wanted)
{
    const Rgba p = shot.pixel(x, y);
    EXPECT_EQ(p.r, wanted.red()) << x << "," << y;
    EXPECT_EQ(p.g, wanted.green()) << x << "," << y;
    EXPECT_EQ(p.b, wanted.blue()) << x << "," << y;
    EXPECT_EQ(p.a, 255);
}

TEST(DesktopCapture, EqualsWhatTheWindowShowsAtItsPlace)
{
    Quarters window;
    const QRect place(333, 211, 160, 90);
    window.setGeometry(place);
    ASSERT_TRUE(testing::showAndWait(&window));

    // The second rectangle starts at (67, 39) inside the window and reaches past its middle at
    // (80, 45), so it too contains all four colours.
    const struct {
        const char* name;
        QRect rect;
    } cases[] = {{"exactly the window", place}, {"a piece not starting at the origin", QRect(400, 250, 60, 40)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap shot = captureScreenRect(c.rect);
        ASSERT_EQ(shot.width(), c.rect.width());
        ASSERT_EQ(shot.height(), c.rect.height());
        EXPECT_FALSE(shot.hasAlpha());
        // Samples a coarse grid rather than every pixel, which is enough to tell the quarters
        // apart.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 5) {
                // From capture to screen to window: pixel (0, 0) of the second case is screen
                // (400, 250), hence (67, 39) in the window, in the red quarter.
                const QPoint inWindow = c.rect.topLeft() + QPoint(x, y) - place.topLeft();
                expectPixel(shot, x, y, Quarters::colourAt(inWindow.x(), inWindow.y(), place.size()));
            }
    }
}

TEST(DesktopCapture, PartsOffTheScreenAreBlack)
{
    Quarters window;
    window.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(testing::showAndWait(&window));
    // The capture begins at (-20, -10). Its pixel (5, 5) is therefore screen (-15, -5), off the
    // screen, while (25, 15) is screen (5, 5), inside the window.
    const Bitmap shot = captureScreenRect(QRect(-20, -10, 60, 40));
    ASSERT_EQ(shot.width(), 60);
    expectPixel(shot, 5, 5, Qt::black);
    expectPixel(shot, 25, 15, Quarters::colourAt(5, 5, window.size()));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column still inside, so this rectangle lies wholly beyond the
    // primary screen. It must still come back in the requested size.
    const Bitmap beyond = captureScreenRect(QRect(screen.right() + 10, 0, 8, 8));
    ASSERT_EQ(beyond.width(), 8);
    expectPixel(beyond, 3, 3, Qt::black);
}

TEST(DesktopCapture, AnEmptyRectangleGivesAnEmptyBitmap)
{
    EXPECT_TRUE(captureScreenRect(QRect()).isEmpty());
    EXPECT_TRUE(captureScreenRect(QRect(10, 10, 0, 5)).isEmpty());
}

} // namespace
} // namespace orvo
