#pragma once
// Millimetres on the plan: the scale of a view (millimetres per surface-picture pixel), told by one
// known length, and what it makes of the placed tooth layers: each tooth's width and height and
// their ratio, and the proportion of neighbouring teeth's widths.
//
// Plain arithmetic on layer records, without widgets, so that the rules can be tested as tables.
//
// Sizes are measured along a layer's own axes: a turn moves and tilts a tooth but keeps its width,
// so a turned layer reads the same millimetres as the unturned one (only its place on the picture,
// turnedBounds, changes). A resized layer reads its outline at the displayed size.
#include "model/layer.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::measure {

struct PointF {
    double x = 0;
    double y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
    double width = 0;
    double height = 0;
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

// An axis-aligned rectangle in surface-picture pixels (right and bottom exclusive, as a box).
struct BoxF {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    PointF centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    friend bool operator==(const BoxF&, const BoxF&) = default;
};

// A line shorter than this (in surface-picture pixels) is a slip of the mouse, not a measurement.
inline constexpr double kMinLinePixels = 3.0;
// What a user may give as a known length, in millimetres.
inline constexpr double kMinKnownMillimetres = 0.1;
inline constexpr double kMaxKnownMillimetres = 1000.0;

// Whether `mm` is a length the user may give (finite, within the limits above).
bool isKnownLength(double mm);
// Millimetres per pixel from a line from `a` to `b` known to be `mm` long; nothing for a line
// shorter than kMinLinePixels or a length that is not a known length.
std::optional<double> scaleFromLine(PointF a, PointF b, double mm);
// Millimetres per pixel from a width of `pixels` known to be `mm` ("this tooth is N mm wide").
std::optional<double> scaleFromWidth(double pixels, double mm);
// A scale read from a file or set by the user is usable: finite and above 0.
bool isUsableScale(double mmPerPixel);

// The size a layer is shown at, in surface-picture pixels: its resized size, or its picture's.
SizeF displayedSize(const Layer& layer);
// The size of the tooth drawn in a layer, in surface-picture pixels along the layer's own axes:
// the extent of its picture's drawn (not fully transparent) pixels at the displayed size. The box
// the user drew around the tooth is larger than the tooth; the millimetres are the outline's.
// Zero for a layer with nothing drawn.
SizeF outlineSize(const Layer& layer);
// Where the turned layer lies on the surface picture: the bounds of its displayed box turned by
// `Rotate` degrees (counter-clockwise on screen) around (RotateCenterX, RotateCenterY) of the box.
BoxF turnedBounds(const Layer& layer);

// A placed tooth in millimetres. The ratio is width ÷ height.
struct ToothReadout {
    double widthMm = 0;
    double heightMm = 0;
    double ratio = 0;
    bool ratioUsual = true; // within kUsualRatio
};
// Of the outline (outlineSize); nothing for a layer with nothing drawn.
std::optional<ToothReadout> toothReadout(const Layer& layer, double mmPerPixel);

// The usual ranges, in whole per cent as shown, both ends included.
struct PercentRange {
    int low;
    int high;
};
inline constexpr PercentRange kUsualRatio{70, 85};
inline constexpr PercentRange kUsualProportion{60, 80};

// A fraction as the whole per cent the readout shows (0.7849 → 78, 0.7851 → 79).
int wholePercent(double fraction);
// Whether the per cent shown for `fraction` lies within `range`.
bool inRange(double fraction, PercentRange range);

// Neighbours on one side of the arch, from the midline outwards: the proportion is the outer
// tooth's width as a fraction of the inner one's.
struct NeighbourPair {
    int inner;
    int outer;
};
inline constexpr std::array<NeighbourPair, 8> kNeighbourPairs{{
    {11, 12}, {12, 13}, {21, 22}, {22, 23}, {31, 32}, {32, 33}, {41, 42}, {42, 43},
}};
// outer ÷ inner; nothing when the inner width is not above 0.
std::optional<double> proportion(double innerWidth, double outerWidth);

// The readout's texts (UTF-8).
// "11: 8.6 × 10.9 mm" on the first line, "w/h 79 %" on the second.
std::string toothLabel(int toothNumber, const ToothReadout& readout);
// "12/11 68 %"
std::string proportionLabel(const NeighbourPair& pair, double fraction);

// The whole readout of a view: one label per placed tooth with something drawn, centred under its
// turned box, and one per pair of such neighbours (their outlines' widths), over their contact
// (halfway between their centres). Nothing without a usable scale.
struct PlacedTooth {
    int number;         // FDI
    const Layer* layer; // its layer as shown
};
struct ReadoutItem {
    std::string text;
    PointF anchor; // the top centre of the label, surface-picture pixels
    bool warn = false;
};
inline constexpr double kLabelGap = 4;            // between a tooth and its label
inline constexpr double kProportionLift = 10;     // a proportion label's top above the centre line
std::vector<ReadoutItem> readoutItems(std::span<const PlacedTooth> teeth, double mmPerPixel);

} // namespace orvo::measure
