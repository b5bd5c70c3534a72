/*
 * Checks that a project written to bytes and read again gives the same model. Most tests build a
 * project in memory, turn it into bytes with saved() and pass them to load(), which clears the
 * target and reads them through a MemorySource. Some values are expected to change on the way:
 * surface indexes come back as -1, a layer's current rotation centre comes back as its
 * fRotateCenter pair, and a layer's bitmap comes back empty. The remaining tests read files that
 * are cut short, or bytes put together field by field with ProjectBytes, and look at the error or
 * at what the model holds afterwards.
 */
#include "model_fixture.h"
#include "project_bytes.h"

#include "model/project_file.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using test::Bytes;
using test::makeProject;
using test::saved;
using test::patternPicture;
using test::solidPicture;


// Clears the model first, so nothing left from an earlier project can pass for something the bytes
// brought. An error from ReadProject goes on to the caller.
void load(TOrvoViews& views, const Bytes& bytes)
{
    views.Reset();
    MemorySource source(bytes);
    ReadProject(views, source, "test.cnt");
}

// The seed shifts several fields, so layers stored in each other's place show up. The current
// centre (0.1, 0.2) differs from the fRotateCenter pair: seed 1 gives 0.25 + 1 / 100 = 0.26 and
// 0.75, which tells a test which pair came back.
Layer movedLayer(int seed)
{
    Layer layer;
    layer.ResizedWidth = 30 + seed;
    layer.ResizedHeight = 40;
    layer.VisibleBox = false;
    layer.Transparency = 100 + seed;
    layer.PosX = -seed;
    layer.PosY = 1000 + seed;
    layer.RotateCenterX = 0.1;
    layer.RotateCenterY = 0.2;
    layer.fRotateCenterX = 0.25 + seed / 100.0;
    layer.fRotateCenterY = 0.75;
    layer.ResizeCenterX = 0.0;
    layer.ResizeCenterY = 1.0;
    layer.Rotate = -77.5;
    layer.Locked = true;
    layer.ClientAreaBox = LayerBox{1, 2, 3, 4};
    layer.MagnifyRate = 3.5;
    layer.Operation = 2;
    layer.UseResampleFilter = true;
    layer.ResampleFilter = 4;
    return layer;
}

// A project touching every field the file holds.
std::unique_ptr<TOrvoViews> richProject()
{
    auto views = makeProject();
    views->Reset();
    views->SetPatientName(QString::fromUtf8("Zoë Ñandú"));
    // The remaining view types stay as Reset left them, so the round trip covers disabled views as
    // well.
    for (TOrvoViewType type : {vtVestibular, vt12Hour}) {
        TOrvoCustomView* view = views->Views(type);
        view->SetEnabled(true);
        view->SetTransparency(90 + type);
        view->SetFixedAngle(-90 * type);
        // Runs from 3 to 43 and from 4 to 34, which is 40 by 30, the size of the pictures below.
        view->SetCropRect(Rect{3, 4, 3 + 40, 4 + 30});
        view->Contours(ctImage)->SetIEBitmap(patternPicture(40, 30, false, type));
        view->Contours(ctInitial)->SetIEBitmap(patternPicture(40, 30, true, 5));
        view->Contours(ctInitial)->SetColor(makeColor(10, 20, 30));
        view->Contours(ctInitial)->SetLineSize(17);
        view->Contours(ctInitial)->SetNoiseSize(3);
        view->Contours(ctProsthetic)->SetIEBitmap(patternPicture(40, 30, false, 9));
        view->Contours(ctProsthetic)->SetActive(false);
        view->Contours(ctLines)->SetIEBitmap(patternPicture(40, 30, true, 11));
        view->Contours(ctOrdtodontic)->SetEnabled(false);
        view->SetImageLayer(movedLayer(1));
        view->SetAxesLayer(movedLayer(2));
        view->ObjectStream() = {1, 2, 3, 4, 5, std::uint8_t(type)};
        for (int i : {0, 7, 19}) {
            TOrvoTooth* tooth = view->Teeth(i);
            tooth->SetEnabled(true);
            // The tooth at 7 is enabled but not active, so the two flags must be stored apart.
            tooth->SetActive(i != 7);
            // Gives 2, 9 and 21, values that a load must replace with -1.
            tooth->SetLayerIndex(i + 2);
            tooth->SetInitialRect(Rect{i, i + 1, i + 10, i + 12});
            Layer layer = movedLayer(i);
            // With a picture set here, the empty bitmap after loading shows that the file does not
            // carry it.
            layer.bitmap = solidPicture(2, 2, Rgba{});
            tooth->SetLayer(layer);
        }
    }
    views->SetActiveViewType(vt12Hour);
    return views;
}

// The stored layer as a round trip gives it back.
Layer afterRoundTrip(Layer layer)
{
    // For movedLayer(1) the centre (0.1, 0.2) becomes (0.26, 0.75).
    layer.RotateCenterX = layer.fRotateCenterX;
    layer.RotateCenterY = layer.fRotateCenterY;
    layer.bitmap = Bitmap();
    return layer;
}

void expectSameLayer(const Layer& actual, const Layer& expected)
{
    EXPECT_TRUE(actual.sameRecord(afterRoundTrip(expected)));
    EXPECT_TRUE(actual.bitmap.isEmpty());
}

TEST(ProjectRoundTrip, ReturnsTheSameModelWithTheDocumentedDifferences)
{
    auto original = richProject();
    auto loaded = makeProject();
    load(*loaded, saved(*original));

    EXPECT_EQ(loaded->PatientName(), original->PatientName());
    EXPECT_EQ(loaded->ActiveViewType(), vt12Hour);
    for (TOrvoViewType type : kAllViewTypes) {
        SCOPED_TRACE(ViewTypeName(type));
        const TOrvoCustomView* a = original->Views(type);
        const TOrvoCustomView* b = loaded->Views(type);
        EXPECT_EQ(b->Enabled(), a->Enabled());
        EXPECT_EQ(b->Transparency(), a->Transparency());
        EXPECT_EQ(b->FixedAngle(), a->FixedAngle());
        EXPECT_EQ(b->CropRect(), a->CropRect());
        EXPECT_EQ(b->ObjectStream(), a->ObjectStream());
        EXPECT_EQ(b->ImageLayerIndex(), -1);
        EXPECT_EQ(b->AxesLayerIndex(), -1);
        // The file keeps no layers for a disabled view, so they are compared for enabled views
        // only, here and for the teeth below.
        if (a->Enabled()) {
            expectSameLayer(b->ImageLayer(), a->ImageLayer());
            expectSameLayer(b->AxesLayer(), a->AxesLayer());
        }
        for (TOrvoContourType ct : kAllContourTypes) {
            SCOPED_TRACE(ContourTypeName(ct));
            const TOrvoContour* ca = a->Contours(ct);
            const TOrvoContour* cb = b->Contours(ct);
            EXPECT_EQ(cb->OwnEnabled(), ca->OwnEnabled());
            EXPECT_EQ(cb->Inited(), ca->Inited());
            EXPECT_EQ(cb->Active(), ca->Active());
            EXPECT_EQ(cb->Color(), ca->Color());
            EXPECT_EQ(cb->LineSize(), ca->LineSize());
            EXPECT_EQ(cb->NoiseSize(), ca->NoiseSize());
            EXPECT_EQ(cb->IniBitmap(), ca->IniBitmap());
            EXPECT_EQ(cb->ShownBitmap(), ca->ShownBitmap());
        }
        for (int i = 0; i < a->ToothCount(); ++i) {
            SCOPED_TRACE(a->Teeth(i)->ToothIndex());
            const TOrvoTooth* ta = a->Teeth(i);
            const TOrvoTooth* tb = b->Teeth(i);
            EXPECT_EQ(tb->Enabled(), ta->Enabled());
            EXPECT_EQ(tb->Active(), ta->Active());
            EXPECT_EQ(tb->InitialRect(), ta->InitialRect());
            EXPECT_EQ(tb->LayerIndex(), -1);
            if (a->Enabled())
                expectSameLayer(tb->Layer(), ta->Layer());
        }
    }
}

// Compares three saves. The first holds tooth indexes such as 2 and centres such as 0.1. Loading
// turns them into -1 and the fRotateCenter values, so the second save may differ in content but
// not in length. From then on these fields already have their loaded form, and the third save must
// match the second byte for byte.
TEST(ProjectRoundTrip, SavingALoadedProjectGivesTheSameBytesWithoutEncodingAgain)
{
    auto original = richProject();
    const Bytes first = saved(*original);
    auto loaded = makeProject();
    load(*loaded, first);
    for (TOrvoViewType type : {vtVestibular, vt12Hour})
        EXPECT_NE(loaded->Views(type)->Contours(ctImage)->IniBitmap().cachedEncoding(), nullptr)
            << "the picture keeps the bytes it came from";
    const Bytes second = saved(*loaded);
    ASSERT_EQ(second.size(), first.size()) << "only the tooth indexes and rotation centres may differ";
    auto again = makeProject();
    load(*again, second);
    EXPECT_EQ(saved(*again), second) << "a second round trip changes nothing";
}

TEST(ProjectRoundTrip, APictureSharedByTwoViewsIsStoredInBoth)
{
    auto views = makeProject();
    views->Reset();
    const Bitmap photo = patternPicture(30, 20);
    for (TOrvoViewType type : {vtVestibular, vtProfile}) {
        views->Views(type)->SetEnabled(true);
        views->Views(type)->Contours(ctImage)->SetIEBitmap(photo);
    }
    const Bytes bytes = saved(*views);
    // Asks the local picture, not the views: the encoding made while saving the contours must be
    // reachable from the picture they were given.
    EXPECT_NE(photo.cachedEncoding(), nullptr) << "kept for the next save";
    auto loaded = makeProject();
    load(*loaded, bytes);
    for (TOrvoViewType type : {vtVestibular, vtProfile})
        EXPECT_EQ(loaded->Views(type)->Contours(ctImage)->IniBitmap(), photo);
}

TEST(ProjectRoundTrip, PicturesThatCompressBestStillLoad)
{
    auto views = makeProject();
    views->Reset();
    views->Views(vtVestibular)->SetEnabled(true);
    // These are 1.5 million equal pixels, so the stored block is tiny next to the picture it
    // unpacks to. Any limit the loader sets on that ratio must leave room for this.
    const Bitmap white = solidPicture(1500, 1000, Rgba{255, 255, 255, 255});
    const Bitmap clear = solidPicture(1500, 1000, Rgba{0, 0, 0, 0}, true);
    views->Views(vtVestibular)->Contours(ctImage)->SetIEBitmap(white);
    views->Views(vtVestibular)->Contours(ctLines)->SetIEBitmap(clear);
    auto loaded = makeProject();
    load(*loaded, saved(*views));
    EXPECT_EQ(loaded->Views(vtVestibular)->Contours(ctImage)->IniBitmap(), white);
    EXPECT_EQ(loaded->Views(vtVestibular)->Contours(ctLines)->IniBitmap(), clear);
}

TEST(ProjectRoundTrip, EveryCutOfAValidFileIsAReadError)
{
    auto views = makeProject();
    views->Reset();
    TOrvoCustomView* view = views->Views(vtOcclusar);
    view->SetEnabled(true);
    // Pictures of 3 by 2 keep the file short, as the loop below loads once for each byte of it.
    view->Contours(ctImage)->SetIEBitmap(solidPicture(3, 2, Rgba{5, 6, 7, 255}));
    view->Contours(ctLines)->SetIEBitmap(solidPicture(3, 2, Rgba{5, 6, 7, 255}, true));
    view->SetImageLayer(movedLayer(4));
    view->ObjectStream() = {9, 9, 9};
    const Bytes whole = saved(*views);
    auto target = makeProject();
    // Shows that the uncut file loads, so the errors below come from the cut alone.
    load(*target, whole);
    // Goes from an empty file to one that lacks only its last byte. A cut inside a picture must
    // give the read error too, not a picture error.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + long(cut));
        // A load that fails leaves in the model what it had read so far.
        target->Reset();
        MemorySource source(part);
        ASSERT_EQ(test::errorOf([&] { ReadProject(*target, source, "cut.cnt"); }), "Stream read error");
    }
}

TEST(ProjectRoundTrip, APictureFailsAtItsPlaceEvenWhenTheFileEndsLater)
{
    // The broken photo comes first: its error wins over the missing end, and what was read
    // before it is in the model.
    test::ProjectBytes b;
    b.header("Partial").i32(0).boolean(true).boolean(true).i32(33).i32(0).boolean(false).boolean(false).rect(0, 0, 0, 0);
    // The block announces 8 bytes and all 8 are there. They begin like a PNG but hold no chunk, so
    // the picture fails although its block is complete. The file ends right behind it, so a reader
    // that looked for the rest first would report a read error instead.
    b.i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20).boolean(true).i64(8);
    b.raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    auto views = makeProject();
    views->Reset();
    const Bytes bytes = b.bytes();
    MemorySource source(bytes);
    const std::string message = test::errorOf([&] { ReadProject(*views, source, "x.cnt"); });
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(message.rfind("Invalid PNG picture", 0), 0u) << message;
    EXPECT_EQ(views->PatientName(), "Partial");
    EXPECT_EQ(views->Views(vtVestibular)->Transparency(), 33);
    EXPECT_TRUE(views->Views(vtVestibular)->Contours(ctImage)->Active()) << "set before the picture";
    EXPECT_TRUE(views->Views(vtVestibular)->Contours(ctImage)->IniBitmap().isEmpty());
}

TEST(ProjectRoundTrip, APictureBlockOfNoBytesLeavesTheContourWithoutPicture)
{
    test::ProjectBytes b;
    b.header().i32(0).boolean(true).boolean(true).i32(255).i32(0).boolean(false).boolean(false).rect(0, 0, 0, 0);
    // Here a picture is announced with a length of 0, while the next contour announces none at
    // all.
    b.i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20).boolean(true).i64(0);
    b.i32(1).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20).boolean(false);
    // Completes the file, so that ReadProject has to return without an error.
    b.plainContour(2).plainContour(3).plainContour(4).teeth().noAnnotations();
    b.disabledView(1).disabledView(2).disabledView(3).i32(0);
    auto views = makeProject();
    views->Reset();
    const Bytes bytes = b.bytes();
    MemorySource source(bytes);
    ReadProject(*views, source, "x.cnt");
    // Both ways of having no picture must end alike: the contour is not active, although the flags
    // stored before the picture are the same as in the test above, where it was.
    for (TOrvoContourType ct : {ctImage, ctInitial}) {
        const TOrvoContour* contour = views->Views(vtVestibular)->Contours(ct);
        EXPECT_FALSE(contour->Active());
        EXPECT_FALSE(contour->Inited());
    }
}

} // namespace
} // namespace orvo
