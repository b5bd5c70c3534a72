/*
 * Tests the markers that lie over the layers: creating them from defaults, finding them near a
 * point, hiding, removing and drawing them, and saving them as bytes. Markers are reached through
 * integer handles, and their boxes use the same picture pixels as the layers. Besides the markers,
 * the surface keeps a scale in millimetres per pixel and a block of bytes it does not recognise,
 * and what saveObjects() returns depends on all three. Drawing is checked through toBitmap(),
 * which also emits afterDrawObject for the visible markers.
 */
#include "surface_fixture.h"

#include "image/fill.h"
#include "platform/surface/vector_object_format.h"

#include <QPainter>
#include <QTest>

#include <limits>

namespace orvo::test {
namespace {

using SurfaceObjects = SurfaceTest;

// Adds a 20 x 30 marker and returns its handle. Only the box and the text are set here; the
// picture, style and everything else come from objectDefaults(), so a test has to change the
// defaults before calling this.
int addMarker(DrawingSurface& s, int left, int top, std::string text = "")
{
    const int h = s.addObject();
    VectorObject& o = s.object(h);
    o.left = left;
    o.top = top;
    o.width = 20;
    o.height = 30;
    o.text = std::move(text);
    return h;
}

TEST_P(SurfaceObjects, NewObjectsTakeTheDefaults)
{
    // A reference to the live defaults: the changes below apply to the object added afterwards.
    VectorObject& d = surface->objectDefaults();
    d.bitmap = Bitmap(7, 9, true);
    d.width = 7;
    d.height = 9;
    d.style = ObjectStyle::Selectable | ObjectStyle::Moveable | ObjectStyle::Visible | ObjectStyle::HideGrips;
    const int h = surface->addObject();
    EXPECT_EQ(surface->object(h), d);
    // The picture is shared with the defaults, not copied for each object.
    EXPECT_TRUE(surface->object(h).bitmap.sharesBufferWith(d.bitmap));
    EXPECT_NE(surface->addObject(), h) << "handles are never reused";
}

TEST_P(SurfaceObjects, NearestObjectIsFoundWithinFivePixelsOnly)
{
    const int a = addMarker(*surface, 100, 100); // covers x 100..119, y 100..129
    const int b = addMarker(*surface, 200, 100);
    struct Case {
        QPoint at;
        int expected;
    };
    // Marker a ends at x 119, so 124 is 5 pixels away and found, while 125 is 6 away and not.
    // Beside a corner the straight distance counts: (122, 132) is 3 off both ways, about 4.2
    // pixels, but (123, 133) is 4 off both ways, about 5.7, and misses.
    const Case cases[] = {
        {{110, 110}, a}, {{124, 110}, a}, {{125, 110}, -1}, {{95, 100}, a}, {{94, 100}, -1},
        {{110, 134}, a}, {{110, 135}, -1}, {{122, 132}, a}, {{123, 133}, -1}, {{195, 129}, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(surface->findObjectAt(c.at), c.expected);
    }
    surface->setAllObjectsVisible(false);
    EXPECT_EQ(surface->findObjectAt({110, 110}), -1) << "hidden objects are not found";
}

TEST_P(SurfaceObjects, HideAndShowAllAndRemove)
{
    const int a = addMarker(*surface, 10, 10);
    const int b = addMarker(*surface, 50, 10);
    surface->setAllObjectsVisible(false);
    EXPECT_FALSE(surface->object(a).isVisible());
    EXPECT_FALSE(surface->object(b).isVisible());
    surface->setAllObjectsVisible(true);
    EXPECT_TRUE(surface->object(a).isVisible());
    EXPECT_TRUE(surface->object(a).style & ObjectStyle::Selectable) << "other style flags stay";

    surface->removeObject(a);
    EXPECT_FALSE(surface->hasObject(a));
    EXPECT_EQ(surface->objectHandles(), std::vector<int>{b});
    // A handle that is gone is an error, not a silent no-op.
    EXPECT_THROW(surface->removeObject(a), std::out_of_range);
    surface->removeAllObjects();
    EXPECT_EQ(surface->objectCount(), 0);
}

TEST_P(SurfaceObjects, SaveAndLoadRoundTrip)
{
    // Gives both markers a picture, so that picture data goes through the bytes too.
    surface->objectDefaults().bitmap = Bitmap(4, 4, true);
    // The line breaks, including the one at the end, have to come back unchanged.
    addMarker(*surface, 10, 20, "Line 1\r\nLine 2\r\n");
    const int h = addMarker(*surface, 30, 40, "x");
    surface->object(h).labelPosition = LabelPosition::ielEnd;
    const auto bytes = surface->saveObjects();
    // Copies, because the objects themselves are removed before the comparison. They are compared
    // in handle-list order and not by handle, since loading creates new objects and handles are
    // never reused.
    std::vector<VectorObject> before;
    for (int handle : surface->objectHandles())
        before.push_back(surface->object(handle));

    surface->removeAllObjects();
    surface->loadObjects(bytes);
    ASSERT_EQ(surface->objectCount(), 2);
    std::vector<VectorObject> after;
    for (int handle : surface->objectHandles())
        after.push_back(surface->object(handle));
    EXPECT_EQ(after, before);
}

TEST_P(SurfaceObjects, DamagedBytesAreRefusedAndTheObjectsStayAsTheyWere)
{
    addMarker(*surface, 10, 20, "keep me");
    auto bytes = surface->saveObjects();
    const auto handles = surface->objectHandles();
    // Cuts the end off a block that is otherwise in the surface's own format. The whole block has
    // to be read before anything is replaced, or the marker already there would be lost when the
    // error is thrown.
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(surface->loadObjects(bytes), ObjectFormatError);
    EXPECT_EQ(surface->objectHandles(), handles);
    EXPECT_EQ(surface->object(handles[0]).text, "keep me");
}

TEST_P(SurfaceObjects, AnotherProgramsBlockShowsNoMarkersAndComesBackByteForByte)
{
    addMarker(*surface, 10, 20, "from the view before");
    // Unlike the shortened block above, this one is not recognised at all and is kept as it is
    // instead of being refused. Its zero bytes, line break and values above 0x7F would not survive
    // being handled as text.
    const std::vector<std::uint8_t> foreign = {0x11, 0x22, 0x00, 0x7F, 0x80, 0xFF, 0x41, 0x42, 0x0D, 0x0A, 0x00};
    surface->loadObjects(foreign);
    EXPECT_EQ(surface->objectCount(), 0) << "its markers are not shown";
    EXPECT_TRUE(surface->holdsForeignObjects());
    EXPECT_EQ(surface->saveObjects(), foreign);

    // A marker the user adds is saved in our format; removing it again gives the block back.
    const int h = addMarker(*surface, 5, 5, "mine");
    // The saved bytes now hold just the user's marker; the foreign block is held back, not mixed
    // in.
    EXPECT_EQ(readVectorObjects(surface->saveObjects()).size(), 1u);
    surface->removeObject(h);
    // The block was still kept while a marker existed, so removing the last marker with
    // removeObject() brings it back. removeAllObjects() below drops it as well.
    EXPECT_EQ(surface->saveObjects(), foreign);

    // The next view's block replaces it; removing every object forgets it.
    surface->loadObjects({});
    EXPECT_FALSE(surface->holdsForeignObjects());
    EXPECT_TRUE(surface->saveObjects().empty()) << "no markers, no bytes";
    surface->loadObjects(foreign);
    surface->removeAllObjects();
    EXPECT_TRUE(surface->saveObjects().empty());
}

TEST_P(SurfaceObjects, TheScaleTravelsWithTheObjects)
{
    // Measured without markers: our block with the scale alone.
    surface->setMmPerPixel(0.08);
    auto bytes = surface->saveObjects();
    // A scale is enough to produce a block, even with an empty list of markers.
    EXPECT_EQ(readAnnotationContent(bytes), (AnnotationContent{{}, 0.08}));
    addMarker(*surface, 10, 20, "with a marker");
    bytes = surface->saveObjects();
    EXPECT_EQ(vectorObjectStreamVersion(bytes), 3);

    surface->removeAllObjects();
    // removeAllObjects() resets the scale together with the markers.
    EXPECT_FALSE(surface->mmPerPixel()) << "the next view starts unmeasured";
    EXPECT_TRUE(surface->saveObjects().empty());
    surface->loadObjects(bytes);
    ASSERT_TRUE(surface->mmPerPixel());
    EXPECT_DOUBLE_EQ(*surface->mmPerPixel(), 0.08);
    EXPECT_EQ(surface->objectCount(), 1);

    // A block of an older version, or another program's, holds no scale.
    surface->loadObjects(writeVectorObjects(std::vector<VectorObject>{}));
    // The scale loaded before must not survive a block that has none.
    EXPECT_FALSE(surface->mmPerPixel());
    surface->setMmPerPixel(0.08);
    const std::vector<std::uint8_t> foreign = {0x11, 0x22, 0x33};
    surface->loadObjects(foreign);
    EXPECT_FALSE(surface->mmPerPixel());
    EXPECT_EQ(surface->saveObjects(), foreign) << "unmeasured, another program's block comes back as it was";
    // Measuring that view needs our block, as adding a marker does.
    surface->setMmPerPixel(0.08);
    // Once a scale is set, the surface's own format is saved in place of the foreign bytes.
    EXPECT_EQ(readAnnotationContent(surface->saveObjects()).mmPerPixel, 0.08);

    // The first round starts with 0.08 still set, so an unusable value clears the scale and does
    // not leave the old one. NaN needs care because every ordered comparison with it is false, so
    // a test for "zero or less" would let it through.
    for (const double unusable : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        surface->setMmPerPixel(unusable);
        EXPECT_FALSE(surface->mmPerPixel()) << unusable;
    }
}

TEST_P(SurfaceObjects, AfterDrawObjectGetsThePainterAndTheWidgetRectangle)
{
    const int h = addMarker(*surface, 10, 20, "label");
    std::vector<std::pair<int, QRect>> drawn;
    QObject::connect(surface.get(), &DrawingSurface::afterDrawObject, surface.get(),
                     [&](int handle, QPainter* painter, QRect rect) {
                         ASSERT_NE(painter, nullptr);
                         // Moves the top up by 10 and the bottom up by the full height, which
                         // leaves a strip 10 pixels high right above the marker: picture rows 10
                         // to 19 for a marker at y 20. The point (15, 15) checked below lies in
                         // it.
                         painter->fillRect(rect.adjusted(0, -10, 0, -rect.height()), Qt::red);
                         drawn.emplace_back(handle, rect);
                     });
    const Bitmap picture = surface->toBitmap();
    ASSERT_FALSE(drawn.empty());
    // The rectangle arrives in widget pixels, so the surface's margin is already included.
    EXPECT_EQ(drawn.back(), std::make_pair(h, QRect(widgetPos({10, 20}), QSize(20, 30))));
    const QPoint label = widgetPos({15, 15});
    EXPECT_EQ(picture.pixel(label.x(), label.y()), (Rgba{255, 0, 0, 255})) << "drawing outside the object is kept";

    surface->setAllObjectsVisible(false);
    drawn.clear();
    surface->toBitmap();
    EXPECT_TRUE(drawn.empty()) << "hidden objects are not drawn";
}

TEST_P(SurfaceObjects, AnObjectsPictureIsDrawnStretchedToItsBoxOverTheLayers)
{
    const int layer = surface->addLayer();
    surface->layer(layer).bitmap = Bitmap(200, 200);
    fill(surface->layer(layer).bitmap, makeColor(0, 0, 255));
    // Without the frame, the only colours near the marker are the layer's blue and the marker's
    // red.
    surface->layer(layer).VisibleBox = false;
    Bitmap marker(2, 3);
    fill(marker, makeColor(255, 0, 0));
    surface->objectDefaults().bitmap = marker;
    addMarker(*surface, 10, 20); // 20 x 30

    const Bitmap painted = surface->toBitmap();
    // The 2 x 3 picture is enlarged ten times each way and covers x 10 to 29 and y 20 to 49. These
    // are two opposite corner pixels and one inside.
    for (const QPoint p : {QPoint(10, 20), QPoint(29, 49), QPoint(20, 35)}) {
        const QPoint at = widgetPos(p);
        EXPECT_EQ(painted.pixel(at.x(), at.y()), (Rgba{255, 0, 0, 255})) << p.x() << "," << p.y();
    }
    // One pixel past the right, bottom and left edges, where the layer has to show.
    for (const QPoint p : {QPoint(30, 35), QPoint(20, 50), QPoint(9, 35)}) {
        const QPoint at = widgetPos(p);
        EXPECT_EQ(painted.pixel(at.x(), at.y()), (Rgba{0, 0, 255, 255})) << p.x() << "," << p.y();
    }
    surface->setAllObjectsVisible(false);
    const QPoint at = widgetPos({20, 35});
    EXPECT_EQ(surface->toBitmap().pixel(at.x(), at.y()), (Rgba{0, 0, 255, 255})) << "a hidden object is not drawn";
}

TEST_P(SurfaceObjects, AHandlerMayRemoveObjectsWhileTheyAreDrawn)
{
    addMarker(*surface, 10, 20, "a");
    addMarker(*surface, 40, 20, "b");
    int calls = 0;
    QObject::connect(surface.get(), &DrawingSurface::afterDrawObject, surface.get(), [&](int, QPainter*, QRect) {
        ++calls;
        // Removes the marker whose signal is being handled as well as the one still to be drawn.
        // The drawing loop therefore may not rely on either of them afterwards, and the second
        // marker gets no call.
        surface->removeAllObjects();
    });
    surface->toBitmap();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(surface->objectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurfaceObjects, ::testing::ValuesIn(kSurfaceSizes), surfaceSizeName);

} // namespace
} // namespace orvo::test
