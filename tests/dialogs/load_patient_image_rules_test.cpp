// The photo page's decisions without a window: the crop rectangle's convention, trimming,
// the replacement check, which drawings are cut, storing into the project, tile looks and the
// open dialog's filter.
#include "dialogs/load_patient_image_rules.h"
#include "dialogs/load_patient_image_tile.h"

#include "model/model_fixture.h"
#include "image/crop.h"
#include "image/fill.h"
#include "image/stretch.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvo;
using orvo::test::patternPicture;
using orvo::test::solidPicture;

namespace {

// Blue is 200 here and 10 in the content painted below, 190 apart, so a content pixel stands out
// from the border whatever its red and green are.
constexpr Rgba kBorder{100, 150, 200, 255};

// A w × h photo on a uniform border with dark content inside `content` (right/bottom exclusive).
Bitmap photoOnBorder(int w, int h, const Rect& content)
{
    // The whole picture is filled first, so an empty content rectangle runs neither loop and
    // leaves plain border. Red and green follow the position, which makes a shifted cut visible;
    // they wrap on larger photos, for example x = 100 gives 300 - 256 = 44.
    Bitmap b = solidPicture(w, h, kBorder);
    for (int y = content.top; y < content.bottom; ++y)
        for (int x = content.left; x < content.right; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(x * 3), std::uint8_t(y * 5), 10, 255});
    return b;
}

std::string describe(const Rect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

} // namespace

// ---- The crop rectangle ---------------------------------------------------------------------

TEST(PhotoCropRect, NamesTheLastKeptColumnAndRowAndTheTrimKeepsThem)
{
    struct Case {
        const char* what;
        int width, height;
        Rect content; // exclusive
        Rect cropRect;
    };
    // One pixel of content gives left equal to right and top equal to bottom, which still means
    // one pixel kept. With content to every edge there is no border pixel and each colour occurs
    // once; with nothing but border there is no content to find. The whole photo is kept in both
    // cases.
    const Case cases[] = {
        {"content inside a border", 40, 30, {5, 10, 33, 20}, {5, 10, 32, 19}},
        {"content to every edge", 12, 9, {0, 0, 12, 9}, {0, 0, 11, 8}},
        {"content in the top left corner", 20, 15, {0, 0, 4, 3}, {0, 0, 3, 2}},
        {"content in the bottom right corner", 20, 15, {16, 12, 20, 15}, {16, 12, 19, 14}},
        {"one pixel of content", 16, 16, {7, 4, 8, 5}, {7, 4, 7, 4}},
        {"nothing but border", 8, 6, {0, 0, 0, 0}, {0, 0, 7, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap photo = photoOnBorder(c.width, c.height, c.content);
        const TrimmedPhoto trimmed = TrimPhoto(photo);
        EXPECT_EQ(trimmed.cropRect, c.cropRect) << describe(trimmed.cropRect);
        // The trimmed photo is exactly the kept area, last column and row included.
        EXPECT_EQ(trimmed.picture.width(), c.cropRect.width() + 1);
        // Here width() and height() are right minus left and bottom minus top, so a rectangle
        // naming the last kept row needs one added: rows 10 to 19 give 9 + 1 = 10.
        EXPECT_EQ(trimmed.picture.height(), c.cropRect.height() + 1);
        EXPECT_EQ(trimmed.picture.pixel(trimmed.picture.width() - 1, trimmed.picture.height() - 1),
                  photo.pixel(c.cropRect.right, c.cropRect.bottom));
        // Both outer corners are compared, since a cut of the right size could still be shifted by
        // a pixel.
        EXPECT_EQ(trimmed.picture.pixel(0, 0), photo.pixel(c.cropRect.left, c.cropRect.top));
        // Cutting the photo to its own CropRect gives the same picture: drawings cut to it match.
        EXPECT_EQ(CutToCropRect(photo, trimmed.cropRect), trimmed.picture);
    }
}

// A pixel counts as border while each channel is at most 20 away from the most frequent colour.
// The lone pixel at (3, 3) lies outside the content block, so once it counts as content the
// rectangle has to grow to reach it.
TEST(PhotoCropRect, BorderIsTheMostFrequentColourWithinTwentyPerChannel)
{
    struct Case {
        const char* what;
        Rgba stray; // one pixel at (3, 3), the content at (10..19, 8..15)
        Rect cropRect;
    };
    // Against the border 100, 150, 200 the first row is +20, -20 and -20, so the limit is tried in
    // both directions and the crop stays at (10, 8). The other rows move one channel by 21, to red
    // 121, green 129 or blue 221, and left and top become 3.
    const Case cases[] = {
        {"20 off in every channel is border", {120, 130, 180, 255}, {10, 8, 19, 15}},
        {"21 off in red is content", {121, 150, 200, 255}, {3, 3, 19, 15}},
        {"21 off in green is content", {100, 129, 200, 255}, {3, 3, 19, 15}},
        {"21 off in blue is content", {100, 150, 221, 255}, {3, 3, 19, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap photo = photoOnBorder(30, 24, {10, 8, 20, 16});
        photo.setPixel(3, 3, c.stray);
        EXPECT_EQ(TrimPhoto(photo).cropRect, c.cropRect) << describe(TrimPhoto(photo).cropRect);
    }
}

// The two conversions undo each other: CropRectOfTrim takes one off right and bottom, KeptArea
// puts it back. Mixing the two kinds of rectangle would lose or gain a column and a row.
TEST(PhotoCropRect, ConvertsFromTheExclusiveRectangleInOnePlace)
{
    EXPECT_EQ(CropRectOfTrim(Rect{5, 10, 33, 20}), (Rect{5, 10, 32, 19}));
    EXPECT_EQ(KeptArea(Rect{5, 10, 32, 19}), (Rect{5, 10, 33, 20}));
    const Bitmap pattern = patternPicture(10, 8);
    // Columns 2 to 5 and rows 1 to 4 are kept, both ends included, so the cut is 4 × 4 and its
    // pixel (3, 3) comes from (2 + 3, 1 + 3) = (5, 4).
    const Bitmap cut = CutToCropRect(pattern, Rect{2, 1, 5, 4});
    ASSERT_EQ(cut.width(), 4);
    ASSERT_EQ(cut.height(), 4);
    EXPECT_EQ(cut.pixel(3, 3), pattern.pixel(5, 4));
    // A picture smaller than the rectangle keeps what it has.
    EXPECT_EQ(CutToCropRect(patternPicture(4, 3), Rect{1, 1, 9, 9}).width(), 3);
}

// The size is compared and the position is not, so the content may lie elsewhere on the new photo
// while drawings already cut to the old size still fit.
TEST(PhotoCropRect, ReplacementMustKeepTheTrimmedSizeWidthTestedFirst)
{
    struct Case {
        const char* what;
        Rect current;
        Rect candidate;
        CropCheck expected;
    };
    // The usual current rectangle measures 50 - 3 = 47 by 60 - 4 = 56, so {0, 0, 47, 56} agrees.
    // With both sides wrong the answer is WidthDiffers, which makes the order of the two tests
    // part of the result. In the last two rows the side of 0 is not compared and the other side
    // matches.
    const Case cases[] = {
        {"no photo yet", {}, {3, 4, 50, 60}, CropCheck::Agrees},
        {"same rectangle", {3, 4, 50, 60}, {3, 4, 50, 60}, CropCheck::Agrees},
        {"same size elsewhere", {3, 4, 50, 60}, {0, 0, 47, 56}, CropCheck::Agrees},
        {"one column more", {3, 4, 50, 60}, {3, 4, 51, 60}, CropCheck::WidthDiffers},
        {"one column less", {3, 4, 50, 60}, {3, 4, 49, 60}, CropCheck::WidthDiffers},
        {"one row more", {3, 4, 50, 60}, {3, 4, 50, 61}, CropCheck::HeightDiffers},
        {"one row less", {3, 4, 50, 60}, {3, 4, 50, 59}, CropCheck::HeightDiffers},
        {"both differ: width first", {3, 4, 50, 60}, {0, 0, 10, 10}, CropCheck::WidthDiffers},
        {"a width of 0 fixes nothing", {3, 4, 3, 60}, {0, 0, 10, 56}, CropCheck::Agrees},
        {"a height of 0 fixes nothing", {3, 4, 50, 4}, {0, 0, 47, 10}, CropCheck::Agrees},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckCropRect(c.current, c.candidate), c.expected);
    }
}

// All conditions must hold at once: an initial, orthodontic or prosthetic drawing, an enabled
// contour, a picture of its own, and both sides strictly larger than the kept area.
TEST(PhotoCropRect, DrawingsLargerThanTheKeptAreaInBothDirectionsAreCutWhenThePhotoArrives)
{
    const Rect cropRect{10, 10, 109, 59}; // keeps 100 × 50
    struct Case {
        const char* what;
        TOrvoContourType type;
        bool enabled, hasOwnPicture;
        int width, height;
        bool cut;
    };
    // At 101 × 51 a drawing is one pixel over the kept 100 × 50 each way and is cut. One side
    // equal to the kept size is enough to leave it alone, as 200 × 50 and 100 × 120 show.
    const Case cases[] = {
        {"initial, larger both ways", ctInitial, true, true, 200, 120, true},
        {"orthodontic, larger both ways", ctOrdtodontic, true, true, 101, 51, true},
        {"prosthetic, larger both ways", ctProsthetic, true, true, 200, 120, true},
        {"larger in width only", ctInitial, true, true, 200, 50, false},
        {"larger in height only", ctInitial, true, true, 100, 120, false},
        {"already the kept size", ctInitial, true, true, 100, 50, false},
        {"smaller", ctInitial, true, true, 40, 30, false},
        {"the lines drawing", ctLines, true, true, 200, 120, false},
        {"the photo itself", ctImage, true, true, 200, 120, false},
        {"a disabled contour", ctInitial, false, true, 200, 120, false},
        {"only the default picture", ctInitial, true, false, 200, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutWhenPhotoArrives(c.type, c.enabled, c.hasOwnPicture, c.width, c.height, cropRect), c.cut);
    }
    // A view without a photo has the empty rectangle, and nothing is cut to it. The next one has a
    // height() of 35 but a width() of 0, which rules out cutting just the same.
    EXPECT_FALSE(CutOnArrival(Rect{}));
    EXPECT_FALSE(CutOnArrival(Rect{5, 5, 5, 40}));
    EXPECT_TRUE(CutOnArrival(cropRect));
}

// ---- Storing into the project ---------------------------------------------------------------

class StoreIntoProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        views = orvo::test::makeProject();
        view = views->Views(vtVestibular);
        // StoreLoadedPicture answers NotEnabled for the photo of a disabled view, so the storing
        // tests need the view enabled before they load anything.
        view->SetEnabled(true);
    }
    TOrvoContour& contour(TOrvoContourType type) { return *view->Contours(type); }

    // A 300 × 200 camera photo whose content keeps (20, 30) … (219, 129): 200 × 100.
    static Bitmap firstPhoto() { return photoOnBorder(300, 200, {20, 30, 220, 130}); }
    // Dark strokes on white, as a scanned drawing: its recoloured picture is not empty.
    static Bitmap drawing(int w, int h)
    {
        Bitmap b = solidPicture(w, h, Rgba{255, 255, 255, 255});
        // Each column gets one black pixel, seven rows below the previous one and starting over at
        // the bottom: at a height of 200, column 28 is on row 196 and column 29 on row 203 - 200 =
        // 3. A cut drawing therefore still has strokes in it.
        for (int x = 0; x < w; ++x)
            b.setPixel(x, (x * 7) % h, Rgba{0, 0, 0, 255});
        return b;
    }

    std::unique_ptr<TOrvoViews> views;
    TOrvoCustomView* view = nullptr;
};

// The view has no rectangle yet, so there is no size to check against. The trimmed picture goes
// into the contour, its rectangle into the view, and the same picture comes back in the outcome.
TEST_F(StoreIntoProject, TheFirstPhotoIsTrimmedAndFixesTheCropRect)
{
    const StoreOutcome outcome = StoreLoadedPicture(contour(ctImage), firstPhoto());
    EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Stored);
    EXPECT_EQ(view->CropRect(), (Rect{20, 30, 219, 129}));
    EXPECT_TRUE(contour(ctImage).Inited());
    EXPECT_EQ(contour(ctImage).IEBitmap().width(), 200);
    EXPECT_EQ(contour(ctImage).IEBitmap().height(), 100);
    EXPECT_EQ(outcome.picture, contour(ctImage).IEBitmap());
}

// A refused photo must leave both the rectangle and the stored picture as they were, so the size
// check has to come before either is written.
TEST_F(StoreIntoProject, AReplacementOfTheSameTrimmedSizeIsTakenOneOfAnotherIsRefused)
{
    StoreLoadedPicture(contour(ctImage), firstPhoto());
    const Bitmap before = contour(ctImage).IniBitmap();
    const Rect cropBefore = view->CropRect();

    // Same 200 × 100 content elsewhere on a larger photo.
    const StoreOutcome same = StoreLoadedPicture(contour(ctImage), photoOnBorder(400, 300, {50, 60, 250, 160}));
    EXPECT_EQ(same.kind, StoreOutcome::Kind::Stored);
    // The size still agrees, 250 - 50 = 200 by 160 - 60 = 100, but the rectangle moves to where
    // the content lies on the new photo.
    EXPECT_EQ(view->CropRect(), (Rect{50, 60, 249, 159}));

    struct Case {
        const char* what;
        Rect content;
    };
    const Case refused[] = {
        {"one column more", {50, 60, 251, 160}},
        {"one column less", {50, 60, 249, 160}},
        {"one row more", {50, 60, 250, 161}},
        {"one row less", {50, 60, 250, 159}},
    };
    // Taken after the accepted replacement. Sharing a buffer with this copy shows that the contour
    // still holds the very same picture, which equal pixels would not prove.
    const Bitmap accepted = contour(ctImage).IniBitmap();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const StoreOutcome outcome = StoreLoadedPicture(contour(ctImage), photoOnBorder(400, 300, c.content));
        EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Refused);
        EXPECT_EQ(view->CropRect(), (Rect{50, 60, 249, 159}));
        EXPECT_TRUE(contour(ctImage).IniBitmap().sharesBufferWith(accepted));
    }
    // Guards the test itself: the accepted replacement did change the rectangle and the picture,
    // so what survives the refusals is the second photo's state and not the first's.
    EXPECT_NE(cropBefore, view->CropRect());
    EXPECT_FALSE(before.sharesBufferWith(accepted));
}

// Drawings loaded before the photo are stored at full size, as there is no rectangle to cut them
// to. Storing the photo then goes back to them, cuts those that are larger both ways and lists
// their types in cutDrawings.
TEST_F(StoreIntoProject, EarlierDrawingsLargerBothWaysAreCutTheLinesDrawingNever)
{
    StoreLoadedPicture(contour(ctInitial), drawing(300, 200));     // larger both ways: cut
    StoreLoadedPicture(contour(ctOrdtodontic), drawing(300, 100)); // larger in width only: kept
    StoreLoadedPicture(contour(ctLines), drawing(300, 200));       // never cut here
    // Kept from before the photo arrives, because the contour's bitmap is replaced by the cut one
    // and the expected result is worked out from the uncut drawing.
    const Bitmap initialBefore = contour(ctInitial).IniBitmap();
    EXPECT_EQ(contour(ctInitial).IEBitmap().width(), 300); // stored uncut before the photo

    const StoreOutcome outcome = StoreLoadedPicture(contour(ctImage), firstPhoto());
    EXPECT_EQ(outcome.cutDrawings, std::vector<TOrvoContourType>{ctInitial});
    // Both the drawing as loaded (what the project file keeps) and its recoloured picture.
    EXPECT_EQ(contour(ctInitial).IniBitmap(), CutToCropRect(initialBefore, view->CropRect()));
    EXPECT_EQ(contour(ctInitial).IEBitmap().width(), 200);
    EXPECT_EQ(contour(ctInitial).IEBitmap().height(), 100);
    EXPECT_EQ(contour(ctOrdtodontic).IEBitmap().width(), 300);
    EXPECT_EQ(contour(ctLines).IEBitmap().width(), 300);
    EXPECT_EQ(contour(ctLines).IEBitmap().height(), 200);
}

// The loading order matters for the lines drawing: it stays whole when a photo arrives after it,
// but is cut like the initial drawing when the photo is already there.
TEST_F(StoreIntoProject, ADrawingAfterThePhotoIsCutToTheCropRectAndTheViewComposes)
{
    StoreLoadedPicture(contour(ctImage), firstPhoto());
    const StoreOutcome initial = StoreLoadedPicture(contour(ctInitial), drawing(300, 200));
    EXPECT_EQ(initial.picture.width(), 200);
    EXPECT_EQ(initial.picture.height(), 100);
    StoreLoadedPicture(contour(ctLines), drawing(300, 200));
    EXPECT_EQ(contour(ctLines).IniBitmap().width(), 200);

    EXPECT_NO_THROW(view->ContoursImages(true, true));
    EXPECT_FALSE(view->ContoursImages(true, true).isEmpty());
}

// The stored drawing measures 200 × 100, which is not larger than the new kept area of 200 × 100,
// so it is left alone. It keeps the part cut out at (20, 30) although the rectangle now starts at
// (50, 60).
TEST_F(StoreIntoProject, ReplacingThePhotoKeepsDrawingsAlreadyCutToItsSize)
{
    StoreLoadedPicture(contour(ctImage), firstPhoto());
    StoreLoadedPicture(contour(ctInitial), drawing(300, 200));
    const Bitmap cut = contour(ctInitial).IniBitmap();

    const StoreOutcome outcome = StoreLoadedPicture(contour(ctImage), photoOnBorder(400, 300, {50, 60, 250, 160}));
    EXPECT_EQ(outcome.kind, StoreOutcome::Kind::Stored);
    EXPECT_TRUE(outcome.cutDrawings.empty());
    EXPECT_TRUE(contour(ctInitial).IniBitmap().sharesBufferWith(cut));
    EXPECT_NO_THROW(view->ContoursImages(true, true));
}

// NotEnabled is reached in two ways: first the contour itself is disabled, then the view that the
// photo contour belongs to.
TEST_F(StoreIntoProject, ADisabledContourStoresNothing)
{
    view->Contours(ctInitial)->SetEnabled(false);
    const StoreOutcome drawingOutcome = StoreLoadedPicture(contour(ctInitial), drawing(30, 20));
    EXPECT_EQ(drawingOutcome.kind, StoreOutcome::Kind::NotEnabled);
    EXPECT_TRUE(contour(ctInitial).IniBitmap().isEmpty());

    views->Views(vtOcclusar)->SetEnabled(false);
    const StoreOutcome photoOutcome = StoreLoadedPicture(*views->Views(vtOcclusar)->Contours(ctImage), firstPhoto());
    EXPECT_EQ(photoOutcome.kind, StoreOutcome::Kind::NotEnabled);
    EXPECT_EQ(photoOutcome.picture.width(), 300); // the tile keeps what was loaded
    // No rectangle may be left behind by a photo that was not stored, since the next photo's size
    // would be checked against it.
    EXPECT_EQ(views->Views(vtOcclusar)->CropRect(), Rect{});
    EXPECT_TRUE(views->Views(vtOcclusar)->Contours(ctImage)->IsDefaultImage());
}

// ---- Tiles -------------------------------------------------------------------------------------

TEST(PhotoTiles, LookFollowsTheContour)
{
    struct Case {
        const char* what;
        bool enabled, inited;
        TileLook look;
    };
    const Case cases[] = {
        {"enabled, no picture", true, false, {true, TileStyle::CropShadow, false, false}},
        {"enabled with a picture", true, true, {true, TileStyle::CropShadow, true, false}},
        {"disabled", false, false, {false, TileStyle::Solid, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TileLook look = TileLookOf(c.enabled, c.inited);
        EXPECT_EQ(look.enabled, c.look.enabled);
        EXPECT_EQ(look.style, c.look.style);
        EXPECT_EQ(look.ownPicture, c.look.ownPicture);
        EXPECT_EQ(look.greyed, c.look.greyed);
    }
}

// The look is worked out from the contour when it is asked for, so the same contour answers
// differently once its view is disabled. The picture shown then is no longer its own, though the
// photo stays stored.
TEST_F(StoreIntoProject, AViewDisabledAfterItsPhotoShowsItsPlaceholderGreyed)
{
    StoreLoadedPicture(contour(ctImage), firstPhoto());
    EXPECT_TRUE(TileLookOf(contour(ctImage)).ownPicture);
    view->SetEnabled(false);
    const TileLook look = TileLookOf(contour(ctImage));
    EXPECT_FALSE(look.enabled);
    EXPECT_FALSE(look.ownPicture);
    EXPECT_TRUE(look.greyed);
    EXPECT_FALSE(contour(ctImage).IsDefaultImage()) << "the photo is kept for when the view is ticked again";
}

// The second argument says whether the pointer is over the tile. The result follows that and not
// the shadow the tile has now, so a repeated enter or leave changes nothing.
TEST(PhotoTiles, HoverSoftensOnlyTheShadowOfEnabledTiles)
{
    EXPECT_EQ(HoverStyle(TileStyle::CropShadow, true), TileStyle::SoftShadow);
    EXPECT_EQ(HoverStyle(TileStyle::SoftShadow, false), TileStyle::CropShadow);
    EXPECT_EQ(HoverStyle(TileStyle::SoftShadow, true), TileStyle::SoftShadow);
    EXPECT_EQ(HoverStyle(TileStyle::CropShadow, false), TileStyle::CropShadow);
    EXPECT_EQ(HoverStyle(TileStyle::Solid, true), TileStyle::Solid);
    EXPECT_EQ(HoverStyle(TileStyle::Solid, false), TileStyle::Solid);
}

TEST(PhotoTiles, PlaceholdersByViewAndContour)
{
    EXPECT_STREQ(PlaceholderName(vtVestibular, ctImage), "frontal");
    EXPECT_STREQ(PlaceholderName(vtOcclusar, ctImage), "occlusal");
    EXPECT_STREQ(PlaceholderName(vtProfile, ctImage), "profil");
    EXPECT_STREQ(PlaceholderName(vt12Hour, ctImage), "ora12");
    for (TOrvoViewType v : kAllViewTypes) {
        EXPECT_STREQ(PlaceholderName(v, ctInitial), "load-view-I");
        EXPECT_STREQ(PlaceholderName(v, ctOrdtodontic), "load-view-O");
        EXPECT_STREQ(PlaceholderName(v, ctProsthetic), "load-view-F");
        EXPECT_STREQ(PlaceholderName(v, ctLines), "load-view-A");
    }
}

// ---- The open dialog's filter ----------------------------------------------------------------

TEST(ImageOpenFilter, CommonFilesFirstThenAllFilesThenOneEntryPerFormat)
{
    // Extensions of one format share an entry, jpeg with jpg and tif with tiff, so seven
    // extensions give five format entries. Double semicolons are what Qt splits a file filter at.
    const QString filter = ImageOpenFilter({"bmp", "jpeg", "jpg", "png", "tif", "tiff", "webp"});
    EXPECT_EQ(filter.toStdString(),
              "Common Graphic Files (*.bmp *.jpeg *.jpg *.png *.tif *.tiff *.webp);;"
              "All Files (*);;"
              "BMP (*.bmp);;JPEG (*.jpeg *.jpg);;PNG (*.png);;TIFF (*.tif *.tiff);;WEBP (*.webp)");
}

TEST(ImageOpenFilter, OurDecodersCountWithoutQtPlugins)
{
    // An empty list still yields JPEG and PNG, so these two do not depend on the extensions passed
    // in.
    EXPECT_EQ(ImageOpenFilter({}).toStdString(),
              "Common Graphic Files (*.jpeg *.jpg *.png);;All Files (*);;JPEG (*.jpeg *.jpg);;PNG (*.png)");
    const QStringList entries = ImageOpenFilter().split(QStringLiteral(";;"));
    // The default list is not fixed by this test, so its length gets a lower bound: common files,
    // all files, JPEG and PNG. It is an ASSERT because the indexing below would run past a shorter
    // list.
    ASSERT_GE(entries.size(), 4);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Common Graphic Files (")));
    EXPECT_TRUE(entries[0].contains(QStringLiteral("*.jpg")));
    EXPECT_EQ(entries[1], QStringLiteral("All Files (*)"));
}

// ---- The tile's fitted picture -----------------------------------------------------------------

TEST(TilePicture, FitsKeepingTheAspectAndLooksLikeAPlainBicubicFit)
{
    // A smooth picture many times the tile, as a photo is.
    Bitmap photo(1200, 800, false);
    // The divisors keep each channel within a byte: 1199 / 5 = 239, 799 / 4 = 199 and 1998 / 8 =
    // 249. A wrap would bring in sharp edges, where two ways of scaling differ most.
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x)
            photo.setPixel(x, y, Rgba{std::uint8_t(x / 5), std::uint8_t(y / 4), std::uint8_t((x + y) / 8), 255});
    // The smaller scale wins: 221 / 1200 is about 0.184 and 101 / 800 is 0.12625. The height fills
    // the tile and the width becomes 1200 × 0.12625 = 151.5, rounded to 152.
    const Bitmap fitted = FittedTilePicture(photo, 221, 101);
    ASSERT_EQ(fitted.width(), 152);
    ASSERT_EQ(fitted.height(), 101);
    const Bitmap plain = stretchedBicubic(photo, 152, 101);
    double difference = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 152; ++x) {
            const Rgba a = fitted.pixel(x, y), b = plain.pixel(x, y);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    // The limit is a mean of 1.5 steps out of 255 per channel, so the two pictures need not match
    // pixel for pixel.
    EXPECT_LT(difference / (152 * 101 * 3), 1.5);

    // Transparent pixels lend no colour: a drawing of red strokes on transparent stays red.
    Bitmap drawing(900, 600, true);
    // One column in three is opaque red, so after scaling down ten times the alpha should be about
    // 255 / 3 = 85.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 900; x += 3)
            drawing.setPixel(x, y, Rgba{255, 0, 0, 255});
    const Bitmap fittedDrawing = FittedTilePicture(drawing, 90, 60);
    ASSERT_EQ(fittedDrawing.width(), 90);
    const Rgba middle = fittedDrawing.pixel(45, 30);
    // Colours have to be averaged by their alpha. If transparent pixels counted as black, red
    // would sink to about a third, just as alpha does.
    EXPECT_GT(middle.r, 250);
    EXPECT_LT(middle.g + middle.b, 5);
    EXPECT_NEAR(middle.a, 85, 10) << "a third of the pixels cover";

    // An empty picture and a tile without width both give an empty bitmap back and must not end in
    // a division by zero.
    EXPECT_TRUE(FittedTilePicture(Bitmap(), 100, 100).isEmpty());
    EXPECT_TRUE(FittedTilePicture(photo, 0, 100).isEmpty());
    // A picture that fits already is shown as it is.
    const Bitmap small = patternPicture(50, 30);
    // For 50 × 30 in a tile of 100 × 30 the height sets a scale of exactly 1, so the same buffer
    // comes back instead of a resampled copy.
    EXPECT_TRUE(FittedTilePicture(small, 100, 30).sharesBufferWith(small));
}
