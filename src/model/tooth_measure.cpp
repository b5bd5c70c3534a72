/*
 * Turns layer geometry into millimetres and labels. A known length gives a scale; outlineSize
 * finds the drawn pixels of a picture and stretches them to the displayed size, and toothReadout
 * multiplies that by the scale. turnedBounds serves only to place labels, so rotation never alters
 * a measurement. readoutItems ties these together, first for single teeth and then for
 * neighbouring pairs. The functions keep no state between calls, and refused input gives an empty
 * optional, a zero size or an empty list.
 */
#include "model/tooth_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace orvo::measure {

bool isKnownLength(double mm) { return std::isfinite(mm) && mm >= kMinKnownMillimetres && mm <= kMaxKnownMillimetres; }

bool isUsableScale(double mmPerPixel) { return std::isfinite(mmPerPixel) && mmPerPixel > 0; }

std::optional<double> scaleFromWidth(double pixels, double mm)
{
    // The finite test is needed for NaN, which would pass the `<` comparison.
    if (!std::isfinite(pixels) || pixels < kMinLinePixels || !isKnownLength(mm))
        return std::nullopt;
    return mm / pixels;
}

// hypot gives the line's length whatever its direction, so the order of the end points does not
// matter.
std::optional<double> scaleFromLine(PointF a, PointF b, double mm)
{
    return scaleFromWidth(std::hypot(b.x - a.x, b.y - a.y), mm);
}

SizeF displayedSize(const Layer& layer) { return {double(layer.displayWidth()), double(layer.displayHeight())}; }

namespace {

// The columns [left, right) and rows [top, bottom) of a picture's drawn pixels; empty when none
// is. Each row is read from both ends only up to its outermost drawn pixels, so an outline costs
// little more than its empty rows.
struct DrawnExtent {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

DrawnExtent drawnExtent(const Bitmap& picture)
{
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
    // first drawn pixel sets every side. If none is found, right <= left holds and the extent
    // counts as empty.
    DrawnExtent extent{picture.width(), picture.height(), 0, 0};
    // Pixels are four bytes with alpha last; even the faintest alpha above 0 counts as drawn.
    const auto drawn = [](const std::uint8_t* row, int x) { return row[std::size_t(x) * 4 + 3] != 0; };
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.constScanLine(y);
        int first = 0;
        while (first < picture.width() && !drawn(row, first))
            ++first;
        if (first == picture.width())
            continue;
        int last = picture.width() - 1;
        // Needs no bound: the row has a drawn pixel at `first`, where this scan stops at the
        // latest.
        while (!drawn(row, last))
            --last;
        extent.left = std::min(extent.left, first);
        extent.right = std::max(extent.right, last + 1);
        extent.top = std::min(extent.top, y);
        // Rows run downwards, so the latest drawn row is the lowest; plus one because the bottom
        // is exclusive.
        extent.bottom = y + 1;
    }
    return extent;
}

} // namespace

SizeF outlineSize(const Layer& layer)
{
    const Bitmap& picture = layer.bitmap;
    if (picture.isEmpty())
        return {};
    const DrawnExtent extent = drawnExtent(picture);
    if (extent.empty())
        return {};
    const SizeF shown = displayedSize(layer);
    // Scales each axis by itself: 50 drawn columns of a picture 100 wide, shown at 300, give 50 *
    // 300 / 100 = 150.
    return {(extent.right - extent.left) * shown.width / picture.width(),
            (extent.bottom - extent.top) * shown.height / picture.height()};
}

BoxF turnedBounds(const Layer& layer)
{
    const SizeF size = displayedSize(layer);
    // The rotation centre is a fraction of the displayed size, so it keeps its relative place when
    // the layer is resized.
    const double cx = layer.RotateCenterX * size.width;
    const double cy = layer.RotateCenterY * size.height;
    // y points down on the picture, so a counter-clockwise turn on screen is a turn by −angle here.
    const double radians = -layer.Rotate * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // Inverted extremes, so that the first corner replaces all four sides.
    BoxF box{1e300, 1e300, -1e300, -1e300};
    for (const PointF corner : {PointF{0, 0}, PointF{size.width, 0}, PointF{0, size.height}, PointF{size.width, size.height}}) {
        const double dx = corner.x - cx, dy = corner.y - cy;
        // With Rotate = 90, c is 0 and s is -1: a corner 10 to the right of the centre (dx 10, dy
        // 0) lands at y = -10, which is above it.
        const double x = layer.PosX + cx + dx * c - dy * s;
        const double y = layer.PosY + cy + dx * s + dy * c;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

int wholePercent(double fraction) { return int(std::lround(fraction * 100.0)); }

// Judges the rounded per cent, so the warning agrees with the number shown: against 70 to 85, a
// ratio of 0.854 reads 85 and passes, while 0.856 reads 86 and does not.
bool inRange(double fraction, PercentRange range)
{
    const int percent = wholePercent(fraction);
    return percent >= range.low && percent <= range.high;
}

std::optional<ToothReadout> toothReadout(const Layer& layer, double mmPerPixel)
{
    const SizeF size = outlineSize(layer);
    // Also guards the division by height below.
    if (size.width <= 0 || size.height <= 0 || !isUsableScale(mmPerPixel))
        return std::nullopt;
    ToothReadout r;
    r.widthMm = size.width * mmPerPixel;
    r.heightMm = size.height * mmPerPixel;
    r.ratio = size.width / size.height;
    r.ratioUsual = inRange(r.ratio, kUsualRatio);
    return r;
}

std::optional<double> proportion(double innerWidth, double outerWidth)
{
    // Written as a negation so that a NaN inner width is refused too. An outer width of 0 is
    // accepted and gives 0.
    if (!(innerWidth > 0) || !std::isfinite(outerWidth) || outerWidth < 0)
        return std::nullopt;
    return outerWidth / innerWidth;
}

std::string toothLabel(int toothNumber, const ToothReadout& readout)
{
    char text[128];
    std::snprintf(text, sizeof text, "%d: %.1f \u00d7 %.1f mm\nw/h %d %%", toothNumber, readout.widthMm, readout.heightMm,
                  wholePercent(readout.ratio));
    return text;
}

std::string proportionLabel(const NeighbourPair& pair, double fraction)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d %d %%", pair.outer, pair.inner, wholePercent(fraction));
    return text;
}

std::vector<ReadoutItem> readoutItems(std::span<const PlacedTooth> teeth, double mmPerPixel)
{
    std::vector<ReadoutItem> items;
    if (!isUsableScale(mmPerPixel))
        return items;
    // The first entry with this number and a layer wins; entries without a layer are passed over.
    const auto find = [&](int number) -> const PlacedTooth* {
        for (const PlacedTooth& t : teeth)
            if (t.number == number && t.layer)
                return &t;
        return nullptr;
    };
    for (const PlacedTooth& t : teeth) {
        if (!t.layer)
            continue;
        const auto r = toothReadout(*t.layer, mmPerPixel);
        if (!r)
            continue;
        const BoxF box = turnedBounds(*t.layer);
        // Anchored below the turned box rather than the outline, so the label clears a tilted
        // tooth.
        items.push_back({toothLabel(t.number, *r), {box.centre().x, box.bottom + kLabelGap}, !r->ratioUsual});
    }
    // Pairs need no millimetres, since the scale cancels out: an outer outline 10 pixels wide
    // beside an inner one of 15 gives 67 %, within the usual 60 to 80.
    for (const NeighbourPair& pair : kNeighbourPairs) {
        const PlacedTooth* inner = find(pair.inner);
        const PlacedTooth* outer = find(pair.outer);
        if (!inner || !outer)
            continue;
        const double outerWidth = outlineSize(*outer->layer).width;
        const auto p = proportion(outlineSize(*inner->layer).width, outerWidth);
        // proportion lets an outer width of 0 through, so an outer layer with nothing drawn is
        // dropped here.
        if (!p || !(outerWidth > 0))
            continue;
        const PointF a = turnedBounds(*inner->layer).centre(), b = turnedBounds(*outer->layer).centre();
        items.push_back({proportionLabel(pair, *p), {(a.x + b.x) / 2, (a.y + b.y) / 2 - kProportionLift},
                         !inRange(*p, kUsualProportion)});
    }
    return items;
}

} // namespace orvo::measure
