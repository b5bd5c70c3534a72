// The millimetre arithmetic: scale from a known length, a layer's displayed size and place,
// ratios, proportions and the usual ranges, and the readout's texts.
#include "model/tooth_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvo;
using namespace orvo::measure;

namespace {

// A resized width or height of 0 means the picture's own size in that direction. The bitmap is
// made without the transparency flag, and the readout tests expect its full width and height to
// count as the tooth.
Layer toothLayer(int pictureW, int pictureH, int resizedW = 0, int resizedH = 0, double rotate = 0, int x = 0, int y = 0)
{
    Layer l;
    l.bitmap = Bitmap(pictureW, pictureH);
    l.ResizedWidth = resizedW;
    l.ResizedHeight = resizedH;
    l.setRotate(rotate);
    l.PosX = x;
    l.PosY = y;
    return l;
}

// NaN compares false with everything, so a guard such as `mm <= 0` would let it through. That is
// why it gets its own cases beside zero and negative numbers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A tooth as the cut gives it: a transparent picture of `pictureW` × `pictureH` with the outline of
// an `outlineW` × `outlineH` tooth drawn as a one-pixel ring at (ox, oy), hollow inside.
Layer outlinedLayer(int pictureW, int pictureH, int ox, int oy, int outlineW, int outlineH, int resizedW = 0,
                    int resizedH = 0)
{
    Layer l;
    l.bitmap = Bitmap(pictureW, pictureH, true);
    const Rgba ink{40, 40, 40, 255};
    // The far edge lies at `oy + outlineH - 1`, so the outline's size counts both border pixels:
    // 100 wide from x = 12 covers columns 12 to 111. For a 1 × 1 outline both loops hit the same
    // pixel.
    for (int x = ox; x < ox + outlineW; ++x) {
        l.bitmap.setPixel(x, oy, ink);
        l.bitmap.setPixel(x, oy + outlineH - 1, ink);
    }
    for (int y = oy; y < oy + outlineH; ++y) {
        l.bitmap.setPixel(ox, y, ink);
        l.bitmap.setPixel(ox + outlineW - 1, y, ink);
    }
    l.ResizedWidth = resizedW;
    l.ResizedHeight = resizedH;
    return l;
}

} // namespace

TEST(ToothMeasure, ScaleFromALine)
{
    // An empty `scale` means that the input must be refused. Otherwise it is millimetres per
    // pixel, the known length divided by the line's length: 5 mm over the 50 px diagonal gives
    // 0.1.
    struct Case {
        PointF a, b;
        double mm;
        std::optional<double> scale;
    } cases[] = {
        {{0, 0}, {100, 0}, 10, 0.1},       // horizontal
        {{0, 0}, {0, -50}, 10, 0.2},       // vertical, drawn upwards
        {{10, 10}, {40, 50}, 5, 0.1},      // 30-40-50: the length, not the sides
        {{0, 0}, {2, 0}, 10, std::nullopt}, // a slip of the mouse
        {{0, 0}, {3, 0}, 0.3, 0.1},        // the shortest line that counts
        {{0, 0}, {100, 0}, 0, std::nullopt},
        {{0, 0}, {100, 0}, -5, std::nullopt},
        {{0, 0}, {100, 0}, 0.05, std::nullopt}, // below the smallest length
        {{0, 0}, {100, 0}, 1000, 10.0},
        {{0, 0}, {100, 0}, 1000.5, std::nullopt},
        {{0, 0}, {100, 0}, kNaN, std::nullopt},
        {{0, 0}, {100, 0}, std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = scaleFromLine(c.a, c.b, c.mm);
        // Fatal on purpose: once both sides agree on having a value, `*c.scale` below can be read
        // without a further test.
        ASSERT_EQ(got.has_value(), c.scale.has_value()) << c.b.x << "," << c.b.y << " " << c.mm;
        if (got) {
            EXPECT_NEAR(*got, *c.scale, 1e-12) << c.b.x << "," << c.b.y << " " << c.mm;
        }
    }
}

TEST(ToothMeasure, ScaleFromAToothWidth)
{
    // 8.6 mm across 86 px gives 0.1 mm per pixel. The refused inputs yield an empty optional, not
    // a scale of 0.
    EXPECT_NEAR(scaleFromWidth(86, 8.6).value(), 0.1, 1e-12);
    EXPECT_FALSE(scaleFromWidth(0, 8.6));
    EXPECT_FALSE(scaleFromWidth(86, 0));
    EXPECT_FALSE(scaleFromWidth(kNaN, 8.6));
}

// A usable scale is finite and above zero.
TEST(ToothMeasure, UsableScales)
{
    EXPECT_TRUE(isUsableScale(0.05));
    EXPECT_FALSE(isUsableScale(0));
    EXPECT_FALSE(isUsableScale(-0.1));
    EXPECT_FALSE(isUsableScale(kNaN));
    EXPECT_FALSE(isUsableScale(std::numeric_limits<double>::infinity()));
}

TEST(ToothMeasure, DisplayedSizeAndPlace)
{
    // `size` is the layer's displayed size before the turn, `bounds` the upright box around it
    // after the turn. Only the second may change with the angle.
    struct Case {
        const char* what;
        Layer layer;
        SizeF size;
        BoxF bounds;
    } cases[] = {
        {"picture size", toothLayer(40, 50, 0, 0, 0, 10, 20), {40, 50}, {10, 20, 50, 70}},
        {"resized", toothLayer(40, 50, 80, 100, 0, 10, 20), {80, 100}, {10, 20, 90, 120}},
        {"resized in width only", toothLayer(40, 50, 60, 0), {60, 50}, {0, 0, 60, 50}},
        // A quarter turn about the centre (30, 45): the box stands on its side.
        {"turned", toothLayer(40, 50, 0, 0, 90, 10, 20), {40, 50}, {5, 25, 55, 65}},
        {"turned the other way", toothLayer(40, 50, 0, 0, -90, 10, 20), {40, 50}, {5, 25, 55, 65}},
        {"half a turn", toothLayer(40, 50, 0, 0, 180, 10, 20), {40, 50}, {10, 20, 50, 70}},
        // Resized to 80 × 60 and turned 30°: the size stays 80 × 60; the box widens to
        // 80·cos30 + 60·sin30 = 99.28 by 80·sin30 + 60·cos30 = 91.96 about the centre (40, 30).
        {"turned and resized", toothLayer(40, 50, 80, 60, 30), {80, 60},
         {40 - 99.2820323 / 2, 30 - 91.9615242 / 2, 40 + 99.2820323 / 2, 30 + 91.9615242 / 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayedSize(c.layer), c.size) << c.what;
        const BoxF b = turnedBounds(c.layer);
        // The bounds go through sine and cosine and so get a tolerance, while the size is compared
        // exactly. For the quarter turn, the half sizes 20 and 25 swap about (30, 45), which gives
        // 30 ± 25 across and 45 ± 20 down.
        EXPECT_NEAR(b.left, c.bounds.left, 1e-6) << c.what;
        EXPECT_NEAR(b.top, c.bounds.top, 1e-6) << c.what;
        EXPECT_NEAR(b.right, c.bounds.right, 1e-6) << c.what;
        EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-6) << c.what;
    }
}

TEST(ToothMeasure, TurnAboutAnOffCentrePoint)
{
    // Turned 90° about its top-left corner: the box swings up above its old top edge
    // (counter-clockwise on screen, y down).
    Layer l = toothLayer(40, 50, 0, 0, 90, 100, 100);
    // The turning point is given relative to the layer, so (0, 0) is its corner at (100, 100). The
    // top right corner (140, 100) moves to (100, 60) and the bottom left (100, 150) to (150, 100),
    // which gives the four bounds below.
    l.RotateCenterX = 0;
    l.RotateCenterY = 0;
    const BoxF b = turnedBounds(l);
    EXPECT_NEAR(b.left, 100, 1e-9);
    EXPECT_NEAR(b.right, 150, 1e-9);
    EXPECT_NEAR(b.top, 60, 1e-9);
    EXPECT_NEAR(b.bottom, 100, 1e-9);
}

TEST(ToothMeasure, ToothReadouts)
{
    // The ratio is width over height: 86 / 109 = 0.789, shown as 79. The usual range is 70 to 85
    // with both ends included, and the last rows probe it just beside the rounding limits.
    struct Case {
        const char* what;
        Layer layer;
        double scale;
        double widthMm, heightMm;
        int ratioPercent;
        bool usual;
    } cases[] = {
        {"a central incisor", toothLayer(86, 109), 0.1, 8.6, 10.9, 79, true},
        {"the same resized from a smaller picture", toothLayer(43, 50, 86, 109), 0.1, 8.6, 10.9, 79, true},
        {"the same turned and resized", toothLayer(43, 50, 86, 109, 37.5, 300, 40), 0.1, 8.6, 10.9, 79, true},
        {"a quarter turn keeps the tooth's own width", toothLayer(86, 109, 0, 0, -90), 0.1, 8.6, 10.9, 79, true},
        {"too narrow", toothLayer(60, 100), 0.1, 6, 10, 60, false},
        {"too square", toothLayer(90, 100), 0.1, 9, 10, 90, false},
        {"70 % is usual", toothLayer(70, 100), 0.1, 7, 10, 70, true},
        {"85 % is usual", toothLayer(85, 100), 0.1, 8.5, 10, 85, true},
        {"69.49 % shows 69", toothLayer(10, 10, 6949, 10000), 0.001, 6.949, 10, 69, false},
        {"85.49 % shows 85", toothLayer(10, 10, 8549, 10000), 0.001, 8.549, 10, 85, true},
        {"85.51 % shows 86", toothLayer(10, 10, 8551, 10000), 0.001, 8.551, 10, 86, false},
    };
    for (const Case& c : cases) {
        const auto r = toothReadout(c.layer, c.scale);
        ASSERT_TRUE(r) << c.what;
        EXPECT_NEAR(r->widthMm, c.widthMm, 1e-9) << c.what;
        EXPECT_NEAR(r->heightMm, c.heightMm, 1e-9) << c.what;
        EXPECT_EQ(wholePercent(r->ratio), c.ratioPercent) << c.what;
        // The verdict goes by the whole percentage that is shown, not the exact ratio: 85.49 %
        // counts as usual because it reads 85, although it lies above 85. Judging the raw ratio
        // would put a warning beside a number that looks fine.
        EXPECT_EQ(r->ratioUsual, c.usual) << c.what;
    }
    EXPECT_FALSE(toothReadout(Layer{}, 0.1)) << "no picture, no size";
    EXPECT_FALSE(toothReadout(toothLayer(86, 109), 0)) << "no scale";
}

// The box the user drew is larger than the tooth: the readout is the outline's.
TEST(ToothMeasure, TheReadoutMeasuresTheOutlineNotTheBox)
{
    // The expected sizes are outline pixels times enlargement times scale. The 100 px outline
    // gives 100 × 0.085 = 8.5 mm; shown at 260 instead of 130 px wide it doubles to 200 × 0.085 =
    // 17 mm.
    struct Case {
        const char* what;
        Layer layer;
        double widthMm, heightMm;
    } cases[] = {
        {"a 100 px outline in a 130 px box", outlinedLayer(130, 170, 12, 9, 100, 150), 8.5, 12.75},
        {"the same shown twice as large", outlinedLayer(130, 170, 12, 9, 100, 150, 260, 340), 17, 25.5},
        {"an outline touching the box's edges", outlinedLayer(100, 150, 0, 0, 100, 150), 8.5, 12.75},
        {"a one-pixel dot", outlinedLayer(130, 170, 60, 60, 1, 1), 0.085, 0.085},
    };
    for (const Case& c : cases) {
        const auto r = toothReadout(c.layer, 0.085);
        ASSERT_TRUE(r) << c.what;
        EXPECT_NEAR(r->widthMm, c.widthMm, 1e-9) << c.what;
        EXPECT_NEAR(r->heightMm, c.heightMm, 1e-9) << c.what;
    }

    Layer empty;
    // The picture has a size but no drawn pixel. The outline is then 0 × 0 and there is no
    // readout, where falling back to the box would report 130 × 170 px as a tooth.
    empty.bitmap = Bitmap(130, 170, true);
    EXPECT_EQ(outlineSize(empty), (SizeF{0, 0}));
    EXPECT_FALSE(toothReadout(empty, 0.085)) << "nothing drawn, no label";
    const Layer t11 = outlinedLayer(130, 170, 12, 9, 100, 150);
    const Layer t12 = outlinedLayer(100, 150, 10, 10, 70, 120, 0, 0);
    // The entries hold pointers to the layers, so the layers have to stay alive until
    // readoutItems() returns.
    const PlacedTooth withEmpty[] = {{11, &t11}, {12, &empty}};
    const auto items = readoutItems(withEmpty, 0.085);
    ASSERT_EQ(items.size(), 1u) << "no label for the empty layer, and no proportion with it";
    const PlacedTooth pair[] = {{11, &t11}, {12, &t12}};
    const auto both = readoutItems(pair, 0.085);
    ASSERT_EQ(both.size(), 3u);
    // The tooth labels come first and the proportions after them, so the only proportion of two
    // teeth is at index 2.
    EXPECT_EQ(both[2].text, "12/11 70 %") << "the outlines' widths, 70 of 100, not the boxes' 100 of 130";
}

TEST(ToothMeasure, NeighbourProportions)
{
    // The proportion is the outer width over the inner one: 6.0 / 8.6 = 0.698, shown as 70. The
    // two rows just outside the range give 59.49 and 80.51 %, which round to 59 and 81.
    struct Case {
        double inner, outer;
        int percent;
        bool usual;
    } cases[] = {
        {8.6, 6.0, 70, true},  // 12 beside 11
        {10, 6.0, 60, true},   // the low end
        {10, 8.0, 80, true},   // the high end
        {10, 5.949, 59, false},
        {10, 8.051, 81, false},
        {8.6, 8.6, 100, false}, // as wide as its neighbour
        {8.6, 4.3, 50, false},
    };
    for (const Case& c : cases) {
        const auto p = proportion(c.inner, c.outer);
        ASSERT_TRUE(p) << c.inner << " " << c.outer;
        EXPECT_EQ(wholePercent(*p), c.percent) << c.inner << " " << c.outer;
        EXPECT_EQ(inRange(*p, kUsualProportion), c.usual) << c.inner << " " << c.outer;
    }
    // An inner width of 0 would be a division by zero, so the result is empty. NaN is refused on
    // either side.
    EXPECT_FALSE(proportion(0, 6));
    EXPECT_FALSE(proportion(kNaN, 6));
    EXPECT_FALSE(proportion(8, kNaN));
}

TEST(ToothMeasure, NeighboursFromTheMidlineOutwardsOnEachSide)
{
    // The last digit counts outwards from the midline and the first names the quarter of the
    // mouth. A pair stays within one quarter, so 11 and 21 are not compared although they touch.
    // The order matters too, since the proportions in a readout follow it.
    const std::pair<int, int> expected[] = {{11, 12}, {12, 13}, {21, 22}, {22, 23}, {31, 32}, {32, 33}, {41, 42}, {42, 43}};
    // Fatal, because the loop indexes `expected` by the size of the other table.
    ASSERT_EQ(kNeighbourPairs.size(), std::size(expected));
    for (std::size_t i = 0; i < kNeighbourPairs.size(); ++i) {
        EXPECT_EQ(kNeighbourPairs[i].inner, expected[i].first);
        EXPECT_EQ(kNeighbourPairs[i].outer, expected[i].second);
    }
}

TEST(ToothMeasure, Texts)
{
    const ToothReadout r{8.6, 10.94, 0.7861, true};
    EXPECT_EQ(toothLabel(11, r), "11: 8.6 \u00d7 10.9 mm\nw/h 79 %");
    EXPECT_EQ(proportionLabel({11, 12}, 0.6849), "12/11 68 %");
    EXPECT_EQ(proportionLabel({42, 43}, 0.7), "43/42 70 %");
}

TEST(ToothMeasure, TheReadoutOfAView)
{
    // 11 and 21 at the midline, 12 beside 11 (too narrow for it), 22 beside 21 (usual), and 31,
    // whose neighbour 32 is not placed, so it has no pair.
    const Layer t11 = toothLayer(86, 109, 0, 0, 0, 100, 50);
    const Layer t12 = toothLayer(40, 90, 0, 0, 0, 40, 60);   // 40/86 = 47 %: outside 60–80
    const Layer t21 = toothLayer(43, 55, 86, 109, 0, 190, 50); // resized to 86 × 109
    const Layer t22 = toothLayer(60, 90, 0, 0, -10, 280, 60); // turned: 60/86 = 70 %
    const Layer t31 = toothLayer(55, 90, 0, 0, 0, 150, 170);  // 61 %: a narrow lower incisor
    // Deliberately not in numerical order. The tooth labels keep the order given here, so 22 comes
    // first, while the proportions follow the table of neighbour pairs, so 12/11 comes before
    // 22/21.
    const PlacedTooth teeth[] = {{22, &t22}, {21, &t21}, {12, &t12}, {11, &t11}, {31, &t31}};
    const auto items = readoutItems(teeth, 0.1);
    ASSERT_EQ(items.size(), 7u); // five teeth, then 11→12 and 21→22
    EXPECT_EQ(items[0].text, "22: 6.0 \u00d7 9.0 mm\nw/h 67 %");
    EXPECT_TRUE(items[0].warn) << "67 % is below 70";
    EXPECT_EQ(items[1].text, "21: 8.6 \u00d7 10.9 mm\nw/h 79 %");
    EXPECT_FALSE(items[1].warn);
    // The anchor is the middle of the lower edge, taken from the displayed size of 86 × 109 and
    // not from the 43 × 55 picture: x = 190 + 43, y = 50 + 109 plus the gap.
    EXPECT_EQ(items[1].anchor, (PointF{190 + 43.0, 50 + 109 + kLabelGap})) << "under the displayed box";
    EXPECT_EQ(items[4].text, "31: 5.5 \u00d7 9.0 mm\nw/h 61 %");
    EXPECT_TRUE(items[4].warn);
    EXPECT_EQ(items[5].text, "12/11 47 %");
    EXPECT_TRUE(items[5].warn);
    // Halfway between the centres of the two teeth, then lifted. Tooth 11 is centred at (100 + 43,
    // 50 + 54.5) = (143, 104.5) and tooth 12 at (40 + 20, 60 + 45) = (60, 105).
    EXPECT_EQ(items[5].anchor, (PointF{(143 + 60) / 2.0, (104.5 + 105) / 2 - kProportionLift}));
    // The turned tooth counts with its own width, 60 / 86 = 69.8 %. The wider upright box around
    // it would give a larger share.
    EXPECT_EQ(items[6].text, "22/21 70 %");
    EXPECT_FALSE(items[6].warn);

    // Without a scale the proportions are dropped too, although a ratio of two widths would not
    // need one. An empty list of teeth gives an empty result as well, not an error.
    EXPECT_TRUE(readoutItems(teeth, 0).empty()) << "no scale, no readout";
    EXPECT_TRUE(readoutItems({}, 0.1).empty());
}
