// The surface keeps its scene as one picture and repaints only what changed. After every kind of
// change, what the widget shows must be what a full repaint of the new state draws: every pixel
// that differs lies in a region the surface repainted, and the kept picture copied into a window
// picture equals painting the scene afresh.
#include "surface_fixture.h"

#include "image/pixel_pool.h"
#include "platform/surface/surface_geometry.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <QThread>

#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_UNDER_ASAN 1
#endif
#endif
#if ORVO_UNDER_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(); // the sanitizer's own count
#else
#include <malloc.h>
#endif

namespace orvo::test {
namespace {

Bitmap gradient(int w, int h, int seed, bool alpha)
{
    Bitmap b(w, h, alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = !alpha || (x - w / 2) * (x - w / 2) * h * h + (y - h / 2) * (y - h / 2) * w * w < w * w * h * h / 4;
            b.setPixel(x, y, {std::uint8_t(x * 7 + seed), std::uint8_t(y * 5 + 2 * seed), std::uint8_t((x ^ y) + seed),
                              std::uint8_t(inside ? 255 - (x % 3) * 40 : 0)});
        }
    return b;
}

// Opaque but for a transparent hole in its lower half: a repaint that puts the opaque rows of a
// new copy straight into the kept picture finds the hole only in the rows it lies in.
Bitmap opaqueWithHole(int w, int h)
{
    const Bitmap colours = gradient(w, h, 33, false);
    Bitmap b(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = colours.pixel(x, y);
            p.a = y >= h * 3 / 4 && y < h * 3 / 4 + 20 && x >= w / 4 && x < w / 2 ? 0 : 255;
            b.setPixel(x, y, p);
        }
    return b;
}

// Every region the surface repaints on the X server.
struct PaintRegions : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

class SurfaceScene : public SurfaceTest {
protected:
    void buildScene();
    std::pair<std::size_t, int> sceneWithLargeLayer();
    // Lets the surface paint what it asked for, until a round paints nothing more.
    void settle();
    QImage fresh() const { return surface->paintedArea(surface->rect()); }
    QImage fromKeptPicture() const
    {
        QImage picture(surface->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        surface->render(&picture);
        return picture;
    }
    QRect selectionArea() const
    {
        if (!surface->hasSelection())
            return {};
        const SurfaceLayer& l = surface->layer(surface->selectionLayer());
        return pictureToWidget(l, displayedSize(l, false), surface->margin())
            .mapRect(QRectF(surface->selection()))
            .toAlignedRect()
            .adjusted(-8, -8, 8, 8);
    }
    PaintRegions regions;
    int marker = 0;
};

void SurfaceScene::buildScene()
{
    const QSize back = GetParam().background;
    surface->setBackgroundColor(QColor(240, 240, 240));
    surface->layer(0).bitmap = gradient(back.width(), back.height(), 3, false);
    // A backdrop in the margins, outside layer 0's picture only, as it declares: repaints inside
    // the picture leave it out.
    surface->setBackdrop(
        [this](QPainter& painter) {
            const SurfaceLayer& l = surface->layer(0);
            const QRect picture(surface->margin() + QPoint(l.PosX, l.PosY), QSize(l.bitmap.width(), l.bitmap.height()));
            for (const QRect& r : QRegion(surface->rect()) - picture)
                painter.fillRect(r, QColor(30, 90, 150));
        },
        DrawingSurface::BackdropReach::OutsideBackground);
    // A photo shown larger and half transparent, a turned tooth with alpha, a plain box shown
    // by nearest pixels.
    int i = surface->addLayer();
    surface->layer(i).bitmap = gradient(300, 200, 40, false);
    surface->layer(i).PosX = 50;
    surface->layer(i).PosY = 40;
    surface->layer(i).ResizedWidth = 450;
    surface->layer(i).ResizedHeight = 300;
    surface->layer(i).Transparency = 200;
    i = surface->addLayer();
    surface->layer(i).bitmap = gradient(80, 120, 90, true);
    surface->layer(i).PosX = 400;
    surface->layer(i).PosY = 150;
    surface->layer(i).ResizedWidth = 120;
    surface->layer(i).ResizedHeight = 160;
    surface->layer(i).setRotate(25);
    surface->layer(i).Transparency = 180;
    i = surface->addLayer();
    surface->layer(i).bitmap = gradient(100, 60, 150, false);
    surface->layer(i).PosX = 600;
    surface->layer(i).PosY = 300;
    surface->layer(i).UseResampleFilter = true;
    surface->layer(i).ResampleFilter = 0;
    surface->layer(i).ResizedWidth = 130;
    VectorObject o;
    o.bitmap = gradient(16, 16, 7, true);
    o.left = 700;
    o.top = 100;
    o.width = 24;
    o.height = 24;
    o.style |= ObjectStyle::Visible;
    marker = surface->addObject(o);
    surface->setMouseInteraction(MouseInteraction::MoveResizeLayers);
    surface->setCurrentLayer(2);
    surface->updateSurface();
}

void SurfaceScene::settle()
{
    for (int idle = 0; idle < 2;) {
        const int before = regions.paints;
        QApplication::processEvents();
        idle = regions.paints == before ? idle + 1 : 0;
    }
}

struct Change {
    const char* name;
    std::function<void(DrawingSurface&, int marker)> apply;
    bool animated = false; // a selection walks its dashes meanwhile
    bool dragLayer2 = false; // instead: layer 2 dragged by the mouse
};

TEST_P(SurfaceScene, EveryKindOfChangeRepaintsWhatAFullRepaintWouldShow)
{
    buildScene();
    surface->installEventFilter(&regions);
    surface->repaint();
    settle();
    ASSERT_GT(surface->scenePixelsPainted(), 0) << "the widget is painted from the kept picture";

    const std::vector<Change> changes = {
        {"move a layer", [](DrawingSurface& s, int) { s.layer(2).PosX += 37; s.updateSurface(); }},
        {"drag a layer with the mouse", nullptr, false, true},
        {"resize a layer", [](DrawingSurface& s, int) { s.layer(1).ResizedWidth = 300; s.updateSurface(); }},
        {"turn a layer", [](DrawingSurface& s, int) { s.layer(3).setRotate(40); s.updateSurface(); }},
        {"change a transparency", [](DrawingSurface& s, int) { s.layer(1).Transparency = 90; s.updateSurface(); }},
        {"hide a layer", [](DrawingSurface& s, int) { s.layer(2).Visible = false; s.updateSurface(); }},
        {"show it again", [](DrawingSurface& s, int) { s.layer(2).Visible = true; s.updateSurface(); }},
        {"give a layer a new picture", [](DrawingSurface& s, int) { s.layer(3).bitmap = gradient(120, 80, 60, true); s.updateSurface(); }},
        {"write into a picture",
         [](DrawingSurface& s, int) {
             for (int y = 10; y < 60; ++y)
                 for (int x = 20; x < 90; ++x)
                     s.layer(1).bitmap.setPixel(x, y, {0, 200, 0, 255});
             s.updateSurface();
         }},
        {"add a layer on top",
         [](DrawingSurface& s, int) {
             const int i = s.addLayer();
             s.layer(i).bitmap = gradient(90, 90, 20, true);
             s.layer(i).PosX = 480;
             s.layer(i).PosY = 200;
             s.updateSurface();
         }},
        {"insert a layer at the bottom",
         [](DrawingSurface& s, int) {
             const int i = s.insertLayer(1);
             s.layer(i).bitmap = gradient(200, 150, 70, false);
             s.layer(i).PosX = 10;
             s.layer(i).PosY = 300;
             s.updateSurface();
         }},
        {"remove a layer", [](DrawingSurface& s, int) { s.removeLayer(3); }},
        {"make another layer current", [](DrawingSurface& s, int) { s.setCurrentLayer(1); }},
        {"switch to turning", [](DrawingSurface& s, int) { s.setMouseInteraction(MouseInteraction::MoveRotateLayers); }},
        {"hide a layer's frame", [](DrawingSurface& s, int) { s.layer(1).VisibleBox = false; s.updateSurface(); }},
        {"move an object", [](DrawingSurface& s, int m) { s.object(m).left -= 300; s.updateSurface(); }},
        {"remove the object", [](DrawingSurface& s, int m) { s.removeObject(m); }},
        {"change the background colour", [](DrawingSurface& s, int) { s.setBackgroundColor(QColor(20, 30, 40)); }},
        {"give layer 0 a new picture",
         [](DrawingSurface& s, int) {
             s.layer(0).bitmap = gradient(s.layer(0).bitmap.width() - 40, s.layer(0).bitmap.height() - 20, 11, false);
             s.updateSurface();
         }},
        {"draw a selection",
         [](DrawingSurface& s, int) {
             s.setMouseInteraction(MouseInteraction::Select);
             s.setCurrentLayer(2);
             s.setSelection(QRect(10, 20, 60, 50));
         },
         true},
        {"move the selection", [](DrawingSurface& s, int) { s.moveSelection(15, 10); }, true},
        {"clear the selection", [](DrawingSurface& s, int) { s.deselect(); }},
    };

    QImage shown = fresh();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QRect selectionBefore = selectionArea();
        regions.painted = QRegion();
        if (change.dragLayer2) {
            const QPoint from = boxPoint(2, 0.5, 0.5);
            const int x = surface->layer(2).PosX;
            drag(from, from + QPoint(30, 20));
            EXPECT_EQ(surface->layer(2).PosX, x + 30) << "the drag moved the layer";
        } else {
            change.apply(*surface, marker);
        }
        settle();
        const QImage now = fresh();
        const QRect walking = change.animated ? selectionBefore.united(selectionArea()) : QRect();
        int missed = 0;
        QRect missedAt;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != shown.pixel(x, y) && !regions.painted.contains(QPoint(x, y)) &&
                    !walking.contains(x, y)) {
                    ++missed;
                    missedAt |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(missed, 0) << "changed pixels left unpainted within " << missedAt.x() << "," << missedAt.y() << " "
                             << missedAt.width() << "x" << missedAt.height();
        if (change.name == std::string("move a layer")) {
            EXPECT_FALSE((QRegion(surface->rect()) - regions.painted).isEmpty()) << "a move repaints its own path only";
        }

        const QImage kept = fromKeptPicture();
        int differing = 0;
        QRect differingAt;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (kept.pixel(x, y) != now.pixel(x, y) && !walking.contains(x, y)) {
                    ++differing;
                    differingAt |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(differing, 0) << "the kept picture differs from a fresh repaint within " << differingAt.x() << ","
                                << differingAt.y() << " " << differingAt.width() << "x" << differingAt.height();
        shown = now;
    }
}

TEST_P(SurfaceScene, AnUnchangedSurfaceIsCopiedNotRepainted)
{
    buildScene();
    surface->repaint();
    settle();
    const std::int64_t before = surface->scenePixelsPainted();
    const QImage first = fromKeptPicture();
    surface->updateSurface(); // nothing changed
    surface->repaint();
    const QImage second = fromKeptPicture();
    EXPECT_EQ(surface->scenePixelsPainted(), before);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, fresh());
}

// A snapshot paints the window into a picture of Qt's other 32-bit format; where the scene has no
// transparent pixel the kept picture is copied into it all the same, and must give what painting
// the scene there directly gives. Also with a background picture that has an alpha channel whose
// pixels are all opaque.
TEST_P(SurfaceScene, AnOpaqueSceneCopiesIntoAPictureWithoutAlpha)
{
    buildScene();
    for (const bool alphaChannel : {false, true}) {
        SCOPED_TRACE(alphaChannel ? "background with an alpha channel" : "background without one");
        const QSize back = GetParam().background;
        Bitmap background = gradient(back.width(), back.height(), 5, false);
        if (alphaChannel) {
            Bitmap withAlpha(back.width(), back.height(), true);
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    withAlpha.setPixel(x, y, background.pixel(x, y));
            background = withAlpha;
        }
        surface->layer(0).bitmap = background;
        surface->updateSurface();
        surface->repaint();
        settle();
        // A change the widget has not painted yet: the kept picture brings it in for this picture.
        const std::int64_t painted = surface->scenePixelsPainted();
        surface->layer(3).PosX += 3;
        surface->updateSurface();
        QImage copied(surface->size(), QImage::Format_RGB32);
        copied.fill(Qt::black);
        surface->render(&copied);
        EXPECT_GT(surface->scenePixelsPainted(), painted) << "the kept picture serves this picture";
        const Bitmap direct = surface->toBitmap();
        int differing = 0;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x) {
                const QRgb c = copied.pixel(x, y);
                const Rgba d = direct.pixel(x, y);
                if (qRed(c) != d.r || qGreen(c) != d.g || qBlue(c) != d.b)
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

// A large new layer, opaque and fully opaque, goes into the kept picture as it is converted and
// its own copy is filled only when it is first drawn from. Where it is transparent after all, in
// the rows of its hole, the repaint draws it as any other. Either way the kept picture is what a
// full repaint gives, also once the layer is drawn from a copy: scaled, blended, moved.
TEST_P(SurfaceScene, ALargeNewLayerInTheKeptPictureEqualsAFullRepaint)
{
    const QSize back = GetParam().background;
    surface->setBackgroundColor(QColor(240, 240, 240));
    surface->layer(0).bitmap = gradient(back.width(), back.height(), 3, false);
    surface->repaint();
    settle();
    const std::vector<std::pair<const char*, std::function<void(SurfaceLayer&)>>> steps = {
        {"shown", [](SurfaceLayer&) {}},
        {"shown smaller", [](SurfaceLayer& l) { l.ResizedWidth = 700; }},
        {"blended", [](SurfaceLayer& l) { l.Transparency = 128; }},
        {"at its own size again, opaque and moved",
         [](SurfaceLayer& l) {
             l.ResizedWidth = 0;
             l.Transparency = 255;
             l.PosX += 5;
         }},
    };
    // Each step checked as it is made, and then all of them painted by the widget alone before
    // one check: there no fresh repaint fills the layer's copy between the steps. Layer 0 gets a
    // new picture with the new layer: it goes into the kept picture beneath the layer's hole.
    for (const bool eachStep : {true, false}) {
        SCOPED_TRACE(eachStep ? "each step checked" : "checked at the end");
        surface->layer(0).bitmap = gradient(back.width(), back.height(), eachStep ? 9 : 15, false);
        const int big = surface->addLayer(); // large enough to be repainted in bands
        surface->layer(big).bitmap = opaqueWithHole(800, 400);
        surface->layer(big).PosX = 20;
        surface->layer(big).PosY = 20;
        for (const auto& [name, change] : steps) {
            SCOPED_TRACE(name);
            change(surface->layer(big));
            surface->updateSurface();
            if (eachStep) {
                // Rendered before the widget paints the change: the picture takes the rows beyond
                // the change from the kept picture too. The kept picture first: a fresh repaint
                // draws from the layer's copy, filling it.
                const QImage kept = fromKeptPicture();
                EXPECT_EQ(kept, fresh());
                settle();
                EXPECT_EQ(fromKeptPicture(), kept) << "as the widget painted it";
            } else {
                settle();
            }
        }
        EXPECT_EQ(fromKeptPicture(), fresh());
        surface->removeLayer(big);
        settle();
    }
}

// A repaint that draws nothing but what changed draws it straight into the window; the kept
// picture owes it until the program is next idle, or until a repaint that comes first draws it
// there. Either way the window shows what a full repaint draws, and so, once caught up, does the
// kept picture, which a copy then takes as it is.
TEST_P(SurfaceScene, WhatIsDrawnStraightIntoTheWindowIsKeptOnceIdle)
{
    buildScene();
    surface->repaint();
    settle();
    const auto onScreen = [&] {
        QImage shown = QGuiApplication::primaryScreen()->grabWindow(surface->winId()).toImage();
        return shown.convertToFormat(QImage::Format_RGB32);
    };
    const auto asShown = [](const QImage& picture) { return picture.convertToFormat(QImage::Format_RGB32); };

    // Drawn into the window: the kept picture gets the same pixels only when idle.
    surface->layer(2).PosX += 37;
    surface->updateSurface();
    std::int64_t painted = surface->scenePixelsPainted();
    surface->repaint();
    const std::int64_t intoWindow = surface->scenePixelsPainted() - painted;
    EXPECT_GT(intoWindow, 0);
    EXPECT_EQ(onScreen(), asShown(fresh()));
    painted = surface->scenePixelsPainted();
    settle();
    EXPECT_EQ(surface->scenePixelsPainted() - painted, intoWindow) << "caught up once idle";
    painted = surface->scenePixelsPainted();
    EXPECT_EQ(fromKeptPicture(), fresh());
    EXPECT_EQ(surface->scenePixelsPainted(), painted) << "then copied as it is";

    // A second change painted before the program is idle, elsewhere than the first: it goes
    // through the kept picture, which draws what it owes with it.
    surface->layer(2).PosX += 37;
    surface->updateSurface();
    surface->repaint();
    surface->layer(3).PosY += 50;
    surface->updateSurface();
    surface->repaint();
    EXPECT_EQ(onScreen(), asShown(fresh()));
    painted = surface->scenePixelsPainted();
    EXPECT_EQ(fromKeptPicture(), fresh());
    EXPECT_EQ(surface->scenePixelsPainted(), painted) << "nothing was left owed";
    settle();
}

// Once idle, the surface lets Qt wait for the X server to have read what was sent last, so that
// the next paint does not: Qt begins a paint over one pixel of it, and clears that pixel where the
// window is translucent. The window's pixels stay as the paint left them.
TEST_P(SurfaceScene, WaitingForTheServerWhenIdleLeavesTheWindowAsItWas)
{
    const auto windowPixels = [](QWidget& window) {
        return static_cast<const QImage*>(window.backingStore()->paintDevice())->copy();
    };
    const auto paintAndWait = [&](DrawingSurface& shown, int layer) {
        shown.layer(layer).PosX += 23;
        shown.updateSurface();
        shown.repaint();
        const QImage painted = windowPixels(shown);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(windowPixels(shown), painted);
    };
    buildScene();
    surface->repaint();
    settle();
    paintAndWait(*surface, 2);

    DrawingSurface translucent;
    translucent.setAttribute(Qt::WA_TranslucentBackground);
    translucent.setBackgroundColor(QColor(20, 40, 60, 128)); // no pixel of it is clear already
    translucent.resize(GetParam().widget);
    translucent.layer(0).bitmap = gradient(200, 150, 5, true);
    translucent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&translucent, 15000));
    const int tooth = translucent.addLayer();
    translucent.layer(tooth).bitmap = gradient(90, 60, 11, true);
    translucent.updateSurface();
    translucent.repaint();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    paintAndWait(translucent, tooth);
}

// The heap the program holds, as the allocator counts it, less the blocks the picture pool keeps
// for the next large picture (freed for the program, given to the system with the rest of its
// free memory).
std::size_t heapInUse()
{
#if ORVO_UNDER_ASAN
    const std::size_t allocated = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    const std::size_t allocated = info.uordblks + info.hblkhd;
#endif
    return allocated - pooledPixelBytes();
}

constexpr std::size_t kPicture = std::size_t(2000) * 2000 * 4;

// The scene painted, then a layer with a picture of kPicture bytes added and painted: the heap in
// use before that layer, and its index.
std::pair<std::size_t, int> SurfaceScene::sceneWithLargeLayer()
{
    buildScene();
    surface->repaint();
    settle();
    const std::size_t before = heapInUse();
    const int big = surface->addLayer();
    surface->layer(big).bitmap = Bitmap(2000, 2000, false);
    surface->updateSurface();
    settle();
    return {before, big};
}

// A layer's picture is given back once the layer is removed and the program is idle: freed on a
// worker, it must not wait there for anything that never comes.
TEST_P(SurfaceScene, ARemovedLayersPictureIsGivenBackOnceIdle)
{
    const auto [before, big] = sceneWithLargeLayer();
    ASSERT_GT(heapInUse(), before + kPicture) << "the picture and its prepared copy are held";
    surface->removeLayer(big);
    settle();
    for (int waited = 0; waited < 1500 && heapInUse() > before + kPicture / 4; ++waited) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_LT(heapInUse(), before + kPicture / 4);
}

// Before the program gives free memory back to the system (a project loaded or new), the pictures
// of removed layers are freed at once, not after the next paint.
TEST_P(SurfaceScene, RemovedPicturesAreFreedAtOnceWhenAskedFor)
{
    const auto [before, big] = sceneWithLargeLayer();
    surface->removeLayer(big);
    surface->freeRemovedPictures();
    EXPECT_LT(heapInUse(), before + kPicture / 4);
    settle();
}

// A removed layer's picture that another holder shares (the view's composed picture, composed
// into again right after) is that holder's alone at once, painted though it was.
TEST_P(SurfaceScene, ARemovedLayersSharedPictureIsLeftToItsOtherHolderAtOnce)
{
    buildScene();
    const Bitmap owner = surface->layer(2).bitmap;
    surface->repaint();
    settle();
    surface->removeLayer(2);
    EXPECT_TRUE(owner.isDetached());
    settle();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceScene, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
