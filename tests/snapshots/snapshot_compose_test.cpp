// A snapshot is composed from our own windows, in order, and never read from the screen.
#include "toolbar/snapshot_compose.h"

#include "platform/desktop/testing/x11_session.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

namespace orvo {
namespace {

class Filled : public QWidget {
public:
    Filled(QColor colour, QWidget* parent, Qt::WindowFlags flags = {}) : QWidget(parent, flags), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A window drawn like the tool bar: a translucent top-level window whose left half is opaque.
class HalfToolBar : public QWidget {
public:
    HalfToolBar() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, width() / 2, height(), Qt::blue); }
};

QColor at(const Bitmap& b, int x, int y)
{
    const Rgba p = b.pixel(x, y);
    return QColor(p.r, p.g, p.b, p.a);
}

TEST(SnapshotCompose, MainWindowWithChildrenThenToolBarAtItsPlace)
{
    Filled main(Qt::darkGreen, nullptr, Qt::FramelessWindowHint);
    main.setGeometry(0, 0, 640, 480);
    Filled surface(Qt::white, &main);
    surface.setGeometry(0, 0, 640, 480);
    Filled picker(Qt::red, &surface); // an open picker on the surface
    picker.setGeometry(400, 300, 100, 60);
    HalfToolBar toolBar;
    toolBar.setGeometry(100, 50, 80, 40);
    // Another program's window over ours: a snapshot must not show it.
    Filled other(Qt::magenta, nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    other.setGeometry(0, 0, 300, 300);
    ASSERT_TRUE(testing::showAndWait(&main));
    ASSERT_TRUE(testing::showAndWait(&toolBar));
    ASSERT_TRUE(testing::showAndWait(&other));

    QImage background(80, 40, QImage::Format_ARGB32);
    background.fill(Qt::yellow);
    const Bitmap shot = ComposeSnapshot(&main, background, &toolBar);
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 480);
    EXPECT_FALSE(shot.hasAlpha());
    struct Case {
        QPoint where;
        QColor expected;
        const char* what;
    } cases[] = {
        {{10, 10}, Qt::white, "the surface, under another program's window"},
        {{450, 330}, Qt::red, "the open picker"},
        {{110, 60}, Qt::blue, "the tool bar's opaque half, at its place"},
        {{170, 60}, Qt::white, "beneath the tool bar's transparent half: the main window"},
        {{639, 479}, Qt::white, "the far corner"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(shot, c.where.x(), c.where.y()), c.expected) << c.what;
    bool opaque = true;
    for (std::size_t i = 3; i < shot.byteCount(); i += 4)
        opaque = opaque && shot.constBits()[i] == 255;
    EXPECT_TRUE(opaque) << "a 24-bit picture: every alpha byte 255";
}

TEST(SnapshotCompose, ToolBarBackgroundLiesUnderAMainWindowThatLetsItThrough)
{
    // The main window paints only its right half (as a see-through main window would): the tool
    // bar's background picture drawn first shows through the left.
    class RightHalf : public QWidget {
    public:
        RightHalf() : QWidget(nullptr, Qt::FramelessWindowHint) { setAttribute(Qt::WA_TranslucentBackground); }

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(width() / 2, 0, width() / 2, height(), Qt::white); }
    } main;
    main.setGeometry(0, 0, 400, 300);
    HalfToolBar toolBar;
    toolBar.setGeometry(20, 20, 100, 50);
    ASSERT_TRUE(testing::showAndWait(&main));
    ASSERT_TRUE(testing::showAndWait(&toolBar));
    QImage background(100, 50, QImage::Format_ARGB32);
    background.fill(Qt::yellow);
    const Bitmap shot = ComposeSnapshot(&main, background, &toolBar);
    EXPECT_EQ(at(shot, 100, 40), QColor(Qt::yellow)) << "the background beneath the transparent half";
    EXPECT_EQ(at(shot, 30, 40), QColor(Qt::blue));
    EXPECT_EQ(at(shot, 10, 10), QColor(Qt::black)) << "nothing drawn: black, not the screen";
    EXPECT_EQ(at(shot, 300, 10), QColor(Qt::white));
}

} // namespace
} // namespace orvo
