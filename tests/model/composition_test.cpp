/*
 * Checks how a view turns its contours into one picture. Each contour keeps the picture it was
 * given and derives a shown one from it, with light parts cut away and strokes recoloured; the
 * view then stacks the photo, the drawings and, in one case, the lines. The result belongs to the
 * view and is returned by reference, so a later composition can change what an earlier reference
 * shows. Tests that need a lasting result copy it. Further tests cover the size limit, cutting out
 * teeth and the round thumbnails.
 */
#include "model_fixture.h"

#include "model/composition.h"
#include "image/crop.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using test::makeProject;
using test::patternPicture;
using test::solidPicture;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kGrey{100, 100, 100, 255};

// The limit is two thirds of the given width, and a wider picture is scaled down to it in
// proportion. For 3000 × 2000 at 1920 the limit is 1280 and the height 2000 × 1280 / 3000 =
// 853.33, so 853. Height alone never causes a reduction.
TEST(Composition, SizeRuleBoundsTheWidthOnly)
{
    struct Case {
        int width, height, maxWidth;
        Size expected;
    };
    const std::vector<Case> cases = {
        {3000, 2000, 1920, {1280, 853}},
        {1000, 4000, 1920, {1000, 4000}}, // tall pictures are not reduced
        {1280, 720, 1920, {1280, 720}},   // exactly at the limit
        {1281, 10, 1920, {1280, 10}},
        {2560, 5, 1920, {1280, 2}},       // 2.5: ties go to even
        {2560, 7, 1920, {1280, 4}},       // 3.5
        {4000, 3000, 1848, {1232, 924}},  // a 1920 × 1040 work area
        {5, 5, 0, {}},                    // no room at all: nothing to compose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.maxWidth));
        EXPECT_EQ(ComposedSize(c.width, c.height, c.maxWidth), c.expected);
    }
    EXPECT_EQ(ComposedWidthLimit(1920), 1280);
    EXPECT_EQ(ComposedWidthLimit(1279), 853); // 852.67
}

class ViewComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        views = makeProject();
        views->SetMessageHandler([this](const QString& message) { messages.push_back(message); });
        view = views->Views(vtVestibular);
        view->SetEnabled(true);
    }
    TOrvoContour* contour(TOrvoContourType type) { return view->Contours(type); }

    std::unique_ptr<TOrvoViews> views;
    TOrvoCustomView* view = nullptr;
    std::vector<QString> messages;
};

TEST_F(ViewComposition, NoVisibleContourComposesNothing)
{
    // The first flag asks for the photo, the second for the lines; the drawings have no flag. With
    // no visible contour the result is an empty picture, not an error, and the user gets no
    // message.
    EXPECT_TRUE(view->ContoursImages(true, true).isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewComposition, APhotoAloneWithoutLoadImageGivesATransparentPictureOfItsSize)
{
    contour(ctImage)->SetIEBitmap(solidPicture(30, 20, kGrey));
    // The photo is left out but still sets the size, so drawings made on it would keep their
    // place. What remains is 30 × 20 pixels with alpha 0.
    const Bitmap& composed = view->ContoursImages(false, true);
    ASSERT_EQ(composed.width(), 30);
    ASSERT_EQ(composed.height(), 20);
    ASSERT_TRUE(composed.hasAlpha());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(composed.pixel(x, y).a, 0);
    EXPECT_EQ(&view->CurrentImage(), &view->ContoursImages(false, false)) << "one picture, owned by the view";
}

TEST_F(ViewComposition, ALargePhotoIsStretchedToTheLimitByNearestSampling)
{
    const Bitmap photo = patternPicture(3000, 2000);
    contour(ctImage)->SetIEBitmap(photo);
    const Bitmap& composed = view->ContoursImages(true, false);
    ASSERT_EQ(composed.width(), 1280);
    ASSERT_EQ(composed.height(), 853);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {1279, 852}, {640, 426}, {3, 851}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // Integer division rounds down to the source pixel. For 3, 851 this is x = 9000 / 1280 = 7
        // and y = 1702000 / 853 = 1995. The colour must match exactly, so averaging neighbours
        // would fail here.
        EXPECT_EQ(composed.pixel(x, y), photo.pixel(x * 3000 / 1280, y * 2000 / 853));
    }
}

TEST_F(ViewComposition, PicturesOfDifferentSizesAreRefusedWithAMessage)
{
    contour(ctImage)->SetIEBitmap(solidPicture(30, 20, kGrey));
    contour(ctInitial)->SetIEBitmap(solidPicture(30, 21, kBlack));
    // One row of difference is enough to refuse. The text goes to the message handler, and EAbort
    // then ends the composition.
    EXPECT_THROW(view->ContoursImages(true, true), EAbort);
    EXPECT_EQ(messages, std::vector<QString>{"Please Create a New Orvo Project in order to change work images"});
    messages.clear();
    EXPECT_THROW(view->CurrentImage(), EAbort) << "every composition stays blocked";
    EXPECT_EQ(messages.size(), 1u);

    // Without a message box the message still reaches the user, as an error.
    views->SetMessageHandler(nullptr);
    EXPECT_EQ(test::errorOf([&] { view->CurrentImage(); }),
              "Please Create a New Orvo Project in order to change work images");

    // The sizes are looked at again for each composition, so giving the drawing a matching picture
    // is all it takes to lift the block.
    contour(ctInitial)->SetIEBitmap(solidPicture(30, 20, kBlack));
    views->SetMessageHandler([this](const QString& message) { messages.push_back(message); });
    EXPECT_EQ(view->CurrentImage().width(), 30);
}

TEST_F(ViewComposition, LayersStackPhotoDrawingsThenLines)
{
    // Four columns: the drawings overlap so that the order shows.
    auto columns = [](std::initializer_list<int> dark) {
        // White is lighter than the default cut and disappears, so only the black columns cover
        // what lies below. Column 1 is dark in the first two drawings and column 2 in the last
        // two, which shows the order of each neighbouring pair.
        Bitmap b = solidPicture(4, 1, Rgba{255, 255, 255, 255});
        for (int x : dark)
            b.setPixel(x, 0, kBlack);
        return b;
    };
    contour(ctImage)->SetIEBitmap(solidPicture(4, 1, kGrey));
    contour(ctInitial)->SetIEBitmap(columns({0, 1}));
    contour(ctOrdtodontic)->SetIEBitmap(columns({1, 2}));
    contour(ctProsthetic)->SetIEBitmap(columns({2}));
    const Bitmap& composed = view->ContoursImages(true, true);
    EXPECT_EQ(composed.pixel(0, 0), (Rgba{255, 0, 0, 255}));   // initial: red
    EXPECT_EQ(composed.pixel(1, 0), (Rgba{255, 255, 0, 255})); // orthodontic over it: yellow
    EXPECT_EQ(composed.pixel(2, 0), (Rgba{0, 0, 255, 255}));   // final on top: blue
    EXPECT_EQ(composed.pixel(3, 0), kGrey);                    // the photo shows through

    // This composes again into the view's one picture, so the checks on `composed` have to come
    // before it.
    const Bitmap& outlines = view->CurrentImage();
    EXPECT_EQ(outlines.pixel(3, 0).a, 0) << "no photo in the drawings alone";
    EXPECT_EQ(outlines.pixel(0, 0), (Rgba{255, 0, 0, 255}));
}

TEST_F(ViewComposition, LinesAreMergedOnlyWhenNothingElseIsActive)
{
    Bitmap lines = solidPicture(4, 1, Rgba{200, 200, 200, 255});
    lines.setPixel(0, 0, Rgba{10, 120, 30, 255});
    contour(ctLines)->SetIEBitmap(lines);
    const Bitmap& alone = view->ContoursImages(true, true);
    EXPECT_EQ(alone.pixel(0, 0), (Rgba{10, 120, 30, 255})) << "the lines keep their own colours";
    EXPECT_EQ(alone.pixel(1, 0).a, 0) << "light parts are cut away";
    EXPECT_EQ(view->ContoursImages(true, false).pixel(0, 0).a, 0) << "not asked for";

    contour(ctImage)->SetIEBitmap(solidPicture(4, 1, kGrey));
    EXPECT_EQ(view->ContoursImages(true, true).pixel(0, 0), kGrey) << "the photo is active: no lines";
}

TEST_F(ViewComposition, LineSizeSetsHowLightAStrokeMayBe)
{
    Bitmap drawing(3, 1);
    // The cut is 4 × the line size, and at the start it lies at 160. One channel below it is
    // enough: 159 keeps the first stroke although the other two channels are 200, while 160 in all
    // three is not below the cut and goes.
    drawing.setPixel(0, 0, Rgba{159, 200, 200, 255});
    drawing.setPixel(1, 0, Rgba{160, 160, 160, 255});
    drawing.setPixel(2, 0, Rgba{20, 20, 20, 255});
    contour(ctInitial)->SetIEBitmap(drawing);
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(1, 0).a, 0);
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0), (Rgba{255, 0, 0, 255}));

    contour(ctInitial)->SetLineSize(5); // t = 20: only the darkest stroke stays
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(0, 0).a, 0);
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0).a, 0);
    // The comparison is strict: at 20 a channel of 20 is not below the cut, at 24 it is. The
    // stroke can come back because the shown picture is derived from the loaded one again, not
    // from the last shown one.
    contour(ctInitial)->SetLineSize(6); // t = 24
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0), (Rgba{255, 0, 0, 255}));
    contour(ctInitial)->SetLineSize(0);
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0).a, 0) << "line size 0 removes everything";
    contour(ctInitial)->SetLineSize(64); // 4 × 64 = 256: the low byte is 0
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0).a, 0);

    // Brings the cut back to 160; with the line size of 64 nothing would be visible to take the
    // new colour.
    contour(ctInitial)->SetLineSize(40);
    contour(ctInitial)->SetColor(makeColor(1, 2, 3));
    EXPECT_EQ(contour(ctInitial)->ShownBitmap().pixel(2, 0), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(contour(ctInitial)->IniBitmap(), drawing) << "the loaded picture is never touched";
}

TEST_F(ViewComposition, HalfTransparentStrokesBlendOverThePhoto)
{
    contour(ctImage)->SetIEBitmap(solidPicture(1, 1, kGrey));
    contour(ctInitial)->SetIEBitmap(solidPicture(1, 1, Rgba{0, 0, 0, 128}, true));
    // The black stroke becomes red and keeps its alpha of 128. Red is 255 × 128/255 + 100 ×
    // 127/255 = 177.8, so 178; green and blue are 0 + 49.8, so 50. The opaque photo below makes
    // the result opaque.
    EXPECT_EQ(view->ContoursImages(true, false).pixel(0, 0), (Rgba{178, 50, 50, 255}));
}

TEST_F(ViewComposition, RecolouringAheadGivesTheSamePictureAsTheSetter)
{
    const Bitmap drawing = patternPicture(17, 9, true);
    for (TOrvoContourType type : {ctInitial, ctLines}) {
        SCOPED_TRACE(ContourTypeName(type));
        contour(type)->SetLineSize(23);
        contour(type)->SetIEBitmap(drawing);
        const Bitmap plain = contour(type)->ShownBitmap();
        // Emptied first, so that the comparison cannot succeed merely because the picture from the
        // plain setter is still there.
        contour(type)->SetIEBitmap(Bitmap());
        // The caller does the recolouring beforehand and hands over both pictures. They agree with
        // the plain setter only when type, colour and line size are those of the contour, hence
        // its own colour and the 23 set above.
        contour(type)->SetIEBitmapRecolored(drawing, ColorizedPicture(type, drawing, contour(type)->Color(), 23));
        EXPECT_EQ(contour(type)->ShownBitmap(), plain);
        EXPECT_TRUE(contour(type)->Active());
    }
}

// A composition is made in the memory of the last composed picture where nothing else holds it;
// a picture kept elsewhere (a calibration layer shown from it) keeps its pixels.
TEST_F(ViewComposition, TheLastPictureIsComposedIntoAgainUnlessItIsKept)
{
    contour(ctImage)->SetIEBitmap(patternPicture(40, 30, false, 4));
    Bitmap kept = view->ContoursImages(true, true);
    // It needs a buffer of its own. While sharing one with `kept` it would change along with it,
    // and the check that `kept` is untouched would compare a picture with itself.
    Bitmap photoAlone = kept;
    (void)photoAlone.bits(); // a copy of its own

    contour(ctInitial)->SetIEBitmap(solidPicture(40, 30, kBlack));
    const Bitmap& withDrawing = view->ContoursImages(true, true);
    EXPECT_FALSE(withDrawing.sharesBufferWith(kept)) << "composed into new memory";
    EXPECT_EQ(kept, photoAlone) << "the kept picture is untouched";
    EXPECT_EQ(withDrawing.pixel(5, 5), (Rgba{255, 0, 0, 255})) << "the initial drawing, in red";

    kept = Bitmap();
    // `withDrawing` is a reference and not a copy, so it does not count as another holder of this
    // buffer and the view is free to use it again.
    const std::uint8_t* const memory = withDrawing.constBits();
    contour(ctInitial)->SetActive(false);
    const Bitmap& again = view->ContoursImages(true, true);
    EXPECT_EQ(again.constBits(), memory) << "composed into the last picture's memory";
    // The buffer held the red drawing just before. Any pixel not written anew would still show it
    // and differ from the photo alone.
    EXPECT_EQ(again, photoAlone) << "and every pixel composed anew";

    // A picture of another size is made anew.
    contour(ctImage)->SetIEBitmap(patternPicture(20, 30, false, 5));
    // The drawing is still 40 × 30 but no longer active, so it takes no part in the size check and
    // the narrower photo is accepted.
    EXPECT_EQ(view->ContoursImages(true, true).width(), 20);
}

TEST_F(ViewComposition, OneOutlineCompositeServesEveryTooth)
{
    contour(ctImage)->SetIEBitmap(patternPicture(300, 200, false, 1));
    contour(ctInitial)->SetIEBitmap(patternPicture(300, 200, false, 2));
    contour(ctProsthetic)->SetIEBitmap(patternPicture(300, 200, true, 3));
    // The second rectangle touches the far corner, and the last one reaches past the right edge of
    // the pictures, which are 300 wide. Both ways of cutting out must treat that edge alike.
    const std::vector<Rect> rects = {{0, 0, 10, 10}, {290, 190, 300, 200}, {40, 50, 120, 95}, {295, 5, 320, 30}};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        view->Teeth(int(i))->SetActive(true);
        view->Teeth(int(i))->SetInitialRect(rects[i]);
    }
    // Held as a value, because the loop below composes again for each tooth and a reference would
    // follow the view's current picture.
    const Bitmap once = view->CurrentImage();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const TOrvoTooth& tooth = *view->Teeth(int(i));
        const Bitmap fresh = cropped(view->ContoursImages(false, false), tooth.InitialRect());
        EXPECT_EQ(TOrvoCustomView::ToothPicture(tooth, once), fresh);
        EXPECT_FALSE(fresh.isEmpty());
    }
}

TEST_F(ViewComposition, ThumbnailsAreDiscsOfTheDefaultPicture)
{
    TOrvoContour* photo = contour(ctImage);
    photo->SetIEBitmap(solidPicture(40, 40, Rgba{1, 200, 1, 255}));
    const Bitmap thumb = photo->ThumbImage();
    ASSERT_EQ(thumb.width(), 50);
    ASSERT_EQ(thumb.height(), 50);
    EXPECT_EQ(thumb, RoundThumbnail(photo->DefaultIE(), 50)) << "the default picture, not the loaded one";
    // The corner lies outside the disc and is transparent, while the centre at 25, 25 is opaque.
    EXPECT_EQ(thumb.pixel(0, 0).a, 0);
    EXPECT_EQ(thumb.pixel(25, 25).a, 255);

    // A disabled view shows the "not available" picture instead, even though its contour still has
    // a photo loaded.
    view->SetEnabled(false);
    EXPECT_EQ(photo->ThumbImage(), RoundThumbnail(views->NotAvailable(), 50));

    // The third constructor argument sets the thumbnail's size: 48 here, against 50 in the
    // fixture's project.
    TOrvoViews scaled(1848, 1039, 48);
    EXPECT_EQ(scaled.Views(vtVestibular)->Contours(ctLines)->ThumbImage().width(), 48);
}

} // namespace
} // namespace orvo
