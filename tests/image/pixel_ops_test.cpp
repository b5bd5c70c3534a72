/*
 * Checks the bitmap operations by comparing single pixels, sizes and alpha flags with expected
 * values. Small inputs come from row(), which turns a list of colours into a picture one pixel
 * high, so a table of cases can state input and result side by side. Larger inputs come from
 * randomPicture() with a fixed seed, or from a filled bitmap with a few pixels changed. Each test
 * builds its own pictures, so the tests share no state and can run in any order.
 */
#include "image/errors.h"
#include "image/pixel_ops.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvo;

namespace {

// The list sets the width and x++ places the colours from left to right, so pixel (i, 0) is the
// i-th colour of the list.
Bitmap row(std::initializer_list<Rgba> pixels, bool alpha = true)
{
    Bitmap b(int(pixels.size()), 1, alpha);
    int x = 0;
    for (const Rgba& p : pixels)
        b.setPixel(x++, 0, p);
    return b;
}

// std::mt19937 yields the same sequence for a seed on every platform, and a braced list is
// evaluated left to right, so the same arguments give the same picture. Each cast keeps the low 8
// bits of one draw.
Bitmap randomPicture(int w, int h, bool alpha, unsigned seed)
{
    Bitmap b(w, h, alpha);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())});
    return b;
}

// Tests compare these strings rather than the colours where a failure should print all four
// channels.
std::string str(Rgba p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," + std::to_string(p.a) + ")";
}

} // namespace

TEST(Crop, KeepsTheInsideOfTheRectangle)
{
    Bitmap b = randomPicture(6, 4, true, 1);
    // A Rect holds left, top, right and bottom, with the last two outside the area: {2, 1, 5, 3}
    // is 5 - 2 = 3 wide and 3 - 1 = 2 high, and its last pixel is (4, 2) of the source.
    const Bitmap c = cropped(b, Rect{2, 1, 5, 3});
    ASSERT_EQ(c.width(), 3);
    ASSERT_EQ(c.height(), 2);
    EXPECT_EQ(c.pixel(0, 0), b.pixel(2, 1));
    EXPECT_EQ(c.pixel(2, 1), b.pixel(4, 2));
    EXPECT_TRUE(c.hasAlpha());
}

TEST(Crop, ClipsToThePicture)
{
    const Bitmap b = randomPicture(6, 4, false, 2);
    // Clipped to 6 x 4 the rectangle becomes {4, 0, 6, 2}, so result pixel (1, 1) is source pixel
    // (5, 1).
    const Bitmap reaching = cropped(b, Rect{4, -3, 10, 2});
    EXPECT_EQ(reaching.width(), 2);
    EXPECT_EQ(reaching.height(), 2);
    EXPECT_EQ(reaching.pixel(1, 1), b.pixel(5, 1));
    // Starting on the right edge or having right before left leaves no area, which gives an empty
    // picture and no error.
    EXPECT_TRUE(cropped(b, Rect{6, 0, 9, 4}).isEmpty());
    EXPECT_TRUE(cropped(b, Rect{3, 3, 2, 4}).isEmpty());
    // A rectangle covering the whole picture must hand back the same buffer, not a copy of it.
    EXPECT_TRUE(cropped(b, Rect{-1, -1, 7, 5}).sharesBufferWith(b));
    Bitmap inPlace = b;
    crop(inPlace, Rect{1, 1, 2, 2});
    EXPECT_EQ(inPlace.pixel(0, 0), b.pixel(1, 1));
}

TEST(StretchNearest, SamplesTruncatedSourcePositions)
{
    const Rgba a{10, 0, 0, 255}, b{20, 0, 0, 128}, c{30, 0, 0, 0};
    struct Case {
        int width;
        std::vector<Rgba> expected;
    };
    // x * 3 / width, truncated.
    const Case cases[] = {{2, {a, b}}, {5, {a, a, b, b, c}}, {1, {a}}, {3, {a, b, c}}, {7, {a, a, a, b, b, c, c}}};
    const Bitmap source = row({a, b, c});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        // The source is one row high, so both result rows sample row 0 and must match. For width 5
        // the columns take 0, 3/5, 6/5, 9/5 and 12/5, truncated to 0, 0, 1, 1, 2.
        const Bitmap s = stretchedNearest(source, k.width, 2);
        ASSERT_EQ(s.width(), k.width);
        for (int x = 0; x < k.width; ++x) {
            EXPECT_EQ(s.pixel(x, 0), k.expected[std::size_t(x)]) << x;
            EXPECT_EQ(s.pixel(x, 1), k.expected[std::size_t(x)]) << x;
        }
    }
    // A zero side is a valid request with an empty result, while a width of 40,000 is refused with
    // an exception.
    EXPECT_TRUE(stretchedNearest(source, 0, 3).isEmpty());
    EXPECT_THROW(stretchedNearest(source, 40'000, 1), ImageError);
}

TEST(MergeWithAlpha, FollowsTheSourceOverFormula)
{
    struct Case {
        Rgba source, target, expected;
    };
    // Result alpha is sa + ta * (255 - sa) / 255, and each colour is the mean weighted by the two
    // parts of that sum. For the row with 255 over 1, both at alpha 2, the parts are 510/255 and 2
    // * 253/255 = 506/255, so red is (255 * 510 + 1 * 506) / 1016 = 128.5.
    const Case cases[] = {
        {{200, 100, 50, 255}, {1, 2, 3, 77}, {200, 100, 50, 255}},   // opaque source replaces
        {{9, 9, 9, 0}, {10, 20, 30, 128}, {10, 20, 30, 128}},        // transparent source changes nothing
        {{5, 6, 7, 0}, {1, 2, 3, 0}, {5, 6, 7, 0}},                  // both transparent: source colour
        {{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},    // half over opaque
        {{255, 255, 255, 128}, {0, 0, 0, 0}, {255, 255, 255, 128}},  // over nothing keeps the source
        {{255, 1, 1, 2}, {1, 255, 255, 2}, {128, 128, 128, 4}},      // 128.5 and 127.5 go to even 128
        {{0, 3, 1, 2}, {169, 172, 170, 6}, {126, 130, 128, 8}},      // 126.5 -> 126, 129.5 -> 130
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(str(k.source) + " over " + str(k.target));
        Bitmap target = row({k.target});
        mergeWithAlpha(target, row({k.source}), 0, 0);
        EXPECT_EQ(str(target.pixel(0, 0)), str(k.expected));
    }
}

TEST(MergeWithAlpha, StretchesByNearestSamplingAndClips)
{
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    // A new bitmap with alpha starts fully transparent, which the last check of this part relies
    // on.
    Bitmap target(4, 1, true);
    // Stretched to 4 wide at x = -1: target x takes source trunc((x + 1) * 2 / 4); x = 3 is outside.
    mergeWithAlpha(target, row({red, blue}), -1, 0, 4, 1);
    // Column 0 of the stretched source falls off the left edge. Target 0 takes trunc(1 * 2 / 4) =
    // 0, red; targets 1 and 2 take trunc(4 / 4) and trunc(6 / 4), both 1, blue.
    EXPECT_EQ(target.pixel(0, 0), red);
    EXPECT_EQ(target.pixel(1, 0), blue);
    EXPECT_EQ(target.pixel(2, 0), blue);
    EXPECT_EQ(target.pixel(3, 0), clear);

    // A new bitmap without alpha starts as opaque black. Half-transparent white over it gives 255
    // * 128 / 255 = 128, and the merge must not add an alpha channel.
    Bitmap opaque(2, 1, false);
    mergeWithAlpha(opaque, row({Rgba{255, 255, 255, 128}}), 1, 0, 1, 1);
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(opaque.pixel(1, 0), (Rgba{128, 128, 128, 255}));
    mergeWithAlpha(opaque, row({red}), 5, 5); // entirely outside: nothing
    EXPECT_EQ(opaque.pixel(0, 0), (Rgba{0, 0, 0, 255}));
}

TEST(ColorRange, TransparentRangeIsInclusivePerChannel)
{
    const ColorRange light{makeColor(128, 128, 128), makeColor(255, 255, 255)};
    struct Case {
        Rgba in;
        std::uint8_t alpha;
    };
    // Both ends belong to the range, and one channel at 127 is enough to put the whole pixel
    // outside it.
    const Case cases[] = {{{128, 128, 128, 255}, 0}, {{255, 255, 255, 255}, 0}, {{127, 200, 200, 255}, 255},
                          {{200, 127, 200, 255}, 255}, {{200, 200, 127, 255}, 255}, {{0, 0, 0, 255}, 255}};
    for (const Case& k : cases) {
        SCOPED_TRACE(str(k.in));
        // The input has no alpha channel, so the call has to add one, with 255 for pixels outside
        // the range.
        Bitmap b = row({k.in}, false);
        makeColorRangeTransparent(b, light, 0);
        EXPECT_TRUE(b.hasAlpha());
        EXPECT_EQ(b.pixel(0, 0), (Rgba{k.in.r, k.in.g, k.in.b, k.alpha}));
    }
    // A pixel outside the range keeps the alpha it had; it is not reset to 255.
    Bitmap keeps = row({Rgba{10, 10, 10, 40}});
    makeColorRangeTransparent(keeps, light, 0);
    EXPECT_EQ(keeps.pixel(0, 0).a, 40);
    Bitmap opaque(2, 2, false);
    // Setting alpha 255 in an opaque picture changes nothing, so no alpha channel may appear.
    makeColorRangeTransparent(opaque, ColorRange{}, 255);
    EXPECT_FALSE(opaque.hasAlpha());
}

TEST(ColorRange, CastAndTintKeepAlpha)
{
    Bitmap b = row({Rgba{128, 128, 128, 30}, Rgba{129, 0, 0, 200}, Rgba{0, 0, 0, 0}});
    // Serves twice: it shows that tinted() leaves its argument alone, and it keeps the old alphas
    // for the check after castColorRange(), which writes into b.
    const Bitmap original = b;
    // The tint replaces colours up to 128 per channel: 128 turns red, while a red value of 129
    // keeps its pixel as it was. Alpha plays no part, so even the fully transparent pixel is
    // recoloured.
    const Bitmap red = tinted(b, makeColor(255, 0, 0));
    EXPECT_EQ(red.pixel(0, 0), (Rgba{255, 0, 0, 30}));
    EXPECT_EQ(red.pixel(1, 0), (Rgba{129, 0, 0, 200}));
    EXPECT_EQ(red.pixel(2, 0), (Rgba{255, 0, 0, 0}));
    EXPECT_TRUE(b == original);
    castColorRange(b, ColorRange{}, makeColor(1, 2, 3));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(b.pixel(x, 0), (Rgba{1, 2, 3, original.pixel(x, 0).a}));
}

TEST(ColorRange, OnePassRecolourEqualsTheTwoSteps)
{
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        // Large enough to be split over threads.
        const Bitmap source = randomPicture(1100, 700, alpha, 5);
        const ColorRange light{makeColor(100, 100, 100), makeColor(255, 255, 255)};
        const ColorRange some{makeColor(0, 50, 0), makeColor(200, 255, 255)};
        // The ranges overlap, so the order of the steps counts. (150, 150, 150) is in both: it
        // first gets alpha 0, then turns blue. Cast first, it would be (0, 0, 255), outside the
        // light range, and would stay visible. The single pass must test both ranges on the source
        // colour.
        Bitmap twoSteps = source;
        makeColorRangeTransparent(twoSteps, light, 0);
        castColorRange(twoSteps, some, makeColor(0, 0, 255));
        EXPECT_TRUE(colorRangeRecolored(source, light, 0, some, makeColor(0, 0, 255)) == twoSteps);
    }
}

TEST(Fill, PaintsEveryPixel)
{
    Bitmap withAlpha(3, 2, true);
    fill(withAlpha, makeColor(1, 2, 3), 9);
    EXPECT_EQ(withAlpha.pixel(2, 1), (Rgba{1, 2, 3, 9}));
    Bitmap opaque(3, 2, false);
    // An opaque picture ignores the alpha passed in and reads back 255.
    fill(opaque, makeColor(255, 255, 255), 0);
    EXPECT_EQ(opaque.pixel(0, 0), (Rgba{255, 255, 255, 255}));
}

TEST(RoundCorners, HalfRadiiLeaveADisc)
{
    Bitmap b(50, 50, false);
    fill(b, makeColor(9, 9, 9));
    roundCorners(b, 25, 25);
    EXPECT_TRUE(b.hasAlpha());
    struct Case {
        int x, y;
        std::uint8_t alpha;
    };
    // Distances are measured from pixel centres. (6, 6) lies 18.5 from the middle both ways and 2
    // * 18.5² = 684.5 exceeds 25² = 625, so it is cut; (7, 7) gives 2 * 17.5² = 612.5 and stays.
    const Case cases[] = {{0, 0, 0}, {49, 0, 0}, {0, 49, 0}, {49, 49, 0}, {6, 6, 0}, {7, 7, 255},
                          {25, 25, 255}, {0, 24, 255}, {24, 0, 255}, {49, 25, 255}, {25, 49, 255}};
    for (const Case& k : cases)
        EXPECT_EQ(b.pixel(k.x, k.y).a, k.alpha) << k.x << "," << k.y;
    EXPECT_EQ(b.pixel(25, 25), (Rgba{9, 9, 9, 255}));
}

TEST(RoundCorners, SmallRadiiCutOnlyTheCorners)
{
    Bitmap b(20, 10, true);
    fill(b, 0);
    roundCorners(b, 4, 3);
    EXPECT_EQ(b.pixel(0, 0).a, 0);
    EXPECT_EQ(b.pixel(19, 9).a, 0);
    // With radii 4 and 3, column 4 and row 3 are the first ones past the corner box and must stay
    // opaque.
    EXPECT_EQ(b.pixel(4, 0).a, 255);
    EXPECT_EQ(b.pixel(0, 3).a, 255);
    EXPECT_EQ(b.pixel(10, 5).a, 255);
    Bitmap untouched(4, 4, false);
    // One zero radius is enough to mean no rounding, and then no alpha channel is added either.
    roundCorners(untouched, 0, 3);
    EXPECT_FALSE(untouched.hasAlpha());
}

TEST(DominantColor, IsTheMostFrequentColourLowestOnATie)
{
    const Rgba a{1, 2, 3, 255}, b{7, 7, 7, 255}, c{0, 0, 9, 255};
    EXPECT_EQ(dominantColor(row({a, b, b, c, a, b})), makeColor(7, 7, 7));
    EXPECT_EQ(dominantColor(row({c, b, c, b})), makeColor(7, 7, 7)); // 0x070707 < 0x090000
    // Ties and leads within one blue value, whichever colour gets there first.
    const Rgba high{9, 9, 5, 255}, low{1, 0, 5, 255};
    // Blue is the highest byte of the packed colour, so these two share it: 0x050909 against
    // 0x050001. The lower one wins the tie although the other reaches a count of 2 first.
    EXPECT_EQ(dominantColor(row({high, high, low, low})), makeColor(1, 0, 5));
    EXPECT_EQ(dominantColor(row({low, high, high, low})), makeColor(1, 0, 5));
    EXPECT_EQ(dominantColor(row({high, high, low, low, high})), makeColor(9, 9, 5));
    EXPECT_EQ(dominantColor(row({high, low, low})), makeColor(1, 0, 5));
    EXPECT_EQ(dominantColor(Bitmap()), 0u);
    // A large picture is counted on several threads.
    Bitmap big(1500, 1000, false);
    fill(big, makeColor(200, 10, 10));
    // The pattern covers 900,000 pixels, but each of its colours occurs at most 6 * 3 = 18 times,
    // since x and y wrap at 256. The 400 rows left hold 600,000 pixels of the fill colour.
    for (int x = 0; x < 1500; ++x)
        for (int y = 0; y < 600; ++y)
            big.setPixel(x, y, Rgba{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), 255});
    EXPECT_EQ(dominantColor(big), makeColor(200, 10, 10));
}

TEST(AutoCrop, CutsAUniformBorderWithinTheTolerance)
{
    Bitmap b(40, 30, false);
    fill(b, makeColor(100, 150, 200));
    b.setPixel(3, 3, Rgba{120, 130, 180, 255}); // 20 off in every channel: still background
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 33; ++x)
            b.setPixel(x, y, Rgba{0, 0, 0, 255});
    b.setPixel(34, 22, Rgba{100, 150, 221, 255}); // 21 off in blue: content
    // Right and bottom are one past the last content pixel, so (34, 22) gives 35 and 23. With
    // tolerance 0 the pixel at (3, 3) counts as well and moves the top left corner there.
    EXPECT_EQ(autoCropRect(b, dominantColor(b), 20), (Rect{5, 10, 35, 23}));
    EXPECT_EQ(autoCropRect(b, makeColor(100, 150, 200), 0), (Rect{3, 3, 35, 23}));
}

TEST(AutoCrop, NothingButBackgroundKeepsTheWholePicture)
{
    Bitmap b(8, 6, false);
    fill(b, makeColor(5, 5, 5));
    // (5, 5, 5) is within 20 of black, so no content is found; the answer is then the whole
    // picture, not an empty rectangle.
    EXPECT_EQ(autoCropRect(b, makeColor(0, 0, 0), 20), (Rect{0, 0, 8, 6}));
    Bitmap big(2000, 1500, false); // several threads find one pixel
    big.setPixel(1234, 1111, Rgba{255, 255, 255, 255});
    EXPECT_EQ(autoCropRect(big, 0, 20), (Rect{1234, 1111, 1235, 1112}));
}

TEST(Saturation, MovesEachPixelAlongItsGreyLine)
{
    struct Case {
        int amount;
        Rgba in, out;
    };
    // Each channel becomes grey + (channel - grey) * (100 + amount) / 100, and alpha is kept. At
    // -80 red goes to 76.245 + 178.755 * 0.2 = 111.996, stored as 112, and the others to 76.245 *
    // 0.8 = 60.996, stored as 61.
    const Case cases[] = {
        {-80, {255, 0, 0, 40}, {112, 61, 61, 40}}, // grey 76.245
        {-100, {255, 0, 0, 255}, {76, 76, 76, 255}},
        {0, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {100, {200, 100, 100, 255}, {255, 70, 70, 255}}, // grey 129.9: 270.1 clamps
        {-300, {10, 200, 30, 255}, {124, 124, 124, 255}}, // clamped to -100; grey 123.81
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        Bitmap b = row({k.in});
        changeSaturation(b, k.amount);
        EXPECT_EQ(str(b.pixel(0, 0)), str(k.out));
    }
}

TEST(FittedSize, LimitingSideIsExactOtherRounded)
{
    struct Case {
        int sw, sh, w, h;
        Size expected;
    };
    // For 70 x 33 into 67 x 31, full width would need 31.6 rows, so the height limits and the
    // width is 31 * 70 / 33 = 65.8, rounded to 66. A side that would round to 0 becomes 1, as in 1
    // x 300 into 100 x 2; an empty box gives 0 x 0.
    const Case cases[] = {
        {100, 50, 96, 48, {96, 48}}, {70, 33, 67, 31, {66, 31}},  {1000, 4000, 500, 500, {125, 500}},
        {3, 1, 2, 100, {2, 1}},      {1, 300, 100, 2, {1, 2}},    {640, 480, 640, 480, {640, 480}},
        {10, 10, 0, 5, {0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(fittedSize(k.sw, k.sh, k.w, k.h), k.expected) << k.sw << "x" << k.sh << " into " << k.w << "x" << k.h;
}

TEST(ResampleFitted, SameSizeLeavesThePictureUntouched)
{
    Bitmap b = randomPicture(30, 20, true, 3);
    const Bitmap before = b;
    // 30 x 20 already fits 30 x 25 at full width, so the fitted size equals the present one and no
    // new buffer may be made.
    resampleFitted(b, 30, 25);
    EXPECT_TRUE(b.sharesBufferWith(before));
    resampleFitted(b, 15, 15);
    EXPECT_EQ(b.width(), 15);
    EXPECT_EQ(b.height(), 10);
}

TEST(StretchBicubic, KeepsUniformColourAndDoesNotBleedTransparentColour)
{
    Bitmap uniform(37, 23, false);
    fill(uniform, makeColor(90, 160, 220));
    // Shrinking, enlarging and reducing to one pixel must all return the colour exactly, which
    // holds only if the filter weights add up to one, at the edges too.
    for (auto [w, h] : {std::pair{10, 7}, {80, 61}, {1, 1}}) {
        const Bitmap s = stretchedBicubic(uniform, w, h);
        ASSERT_EQ(s.width(), w);
        EXPECT_FALSE(s.hasAlpha());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(s.pixel(x, y), (Rgba{90, 160, 220, 255})) << w << "x" << h << " at " << x << "," << y;
    }
    Bitmap half(40, 40, true);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            half.setPixel(x, y, x < 20 ? Rgba{255, 0, 0, 0} : Rgba{0, 0, 255, 255});
    // Column 6 covers source columns 18.5 to 21.5, across the edge at 20. Colours have to be
    // weighted by alpha there, or the hidden red would show in the mix.
    const Bitmap s = stretchedBicubic(half, 13, 9);
    for (int x = 0; x < 13; ++x) {
        const Rgba p = s.pixel(x, 4);
        // Where alpha is 0 the colour is invisible and may be anything, so red is checked only in
        // the other pixels.
        if (p.a > 0) {
            EXPECT_EQ(p.r, 0) << x;
        }
    }
    EXPECT_EQ(s.pixel(0, 4).a, 0);
    EXPECT_EQ(s.pixel(12, 4), (Rgba{0, 0, 255, 255}));
}

TEST(StretchBicubic, SquashingATallPictureIntoOneRowAveragesIt)
{
    // Every target pixel takes all 2000 source rows: top half black, bottom half white.
    Bitmap halves(300, 2000, false);
    fill(halves, makeColor(255, 255, 255));
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 300; ++x)
            halves.setPixel(x, y, Rgba{0, 0, 0, 255});
    // The width stays the same, so only rows are mixed: equal weights on 0 and 255 give 127.5.
    const Bitmap line = stretchedBicubic(halves, 300, 1);
    ASSERT_EQ(line.height(), 1);
    for (int x = 0; x < 300; x += 37)
        EXPECT_NEAR(line.pixel(x, 0).r, 128, 2) << x;
}

TEST(StretchBicubic, ShrinkingAveragesFineDetail)
{
    // One-pixel black and white stripes shrink to even grey, not to aliased stripes.
    Bitmap stripes(400, 4, false);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 4; ++y)
            stripes.setPixel(x, y, x % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    const Bitmap s = stretchedBicubic(stripes, 37, 2);
    // Each target column covers about 10.8 source columns, so black and white nearly balance. The
    // two outermost columns on each side are left out, as the filter there reaches past the
    // picture.
    for (int x = 2; x < 35; ++x)
        EXPECT_NEAR(s.pixel(x, 1).r, 128, 12) << x;
}
