#include "model/composition.h"

#include "image/color_range.h"
#include "image/fill.h"
#include "image/merge.h"

#include <cmath>

namespace orvo {

namespace {
constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kLinesLightFrom = 0x00808080;

Color grey(int level)
{
    const auto v = static_cast<std::uint8_t>(level);
    return makeColor(v, v, v);
}

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

Bitmap ColorizedPicture(TOrvoContourType type, const Bitmap& loaded, Color color, int lineSize)
{
    switch (type) {
    case ctImage:
        return loaded;
    case ctLines: {
        Bitmap shown = loaded;
        makeColorRangeTransparent(shown, ColorRange{kLinesLightFrom, kWhite}, 0);
        return shown;
    }
    case ctInitial:
    case ctOrdtodontic:
    case ctProsthetic:
        break;
    }
    // Unsigned arithmetic: the low byte of 4 × lineSize for any lineSize, negative ones included.
    const int threshold = static_cast<int>((4u * static_cast<unsigned>(lineSize)) & 0xFFu);
    return colorRangeRecolored(loaded, ColorRange{grey(threshold), kWhite}, 0, ColorRange{0, kWhite}, color);
}

Bitmap RoundThumbnail(const Bitmap& source, int size)
{
    if (size <= 0)
        return {};
    Bitmap thumb = source.isEmpty() ? Bitmap(size, size) : stretchedBicubic(source, size, size);
    roundCorners(thumb, size / 2, size / 2);
    return thumb;
}

int ComposedWidthLimit(int maxWidth)
{
    return roundHalfEven(2.0 * maxWidth / 3.0);
}

Size ComposedSize(int width, int height, int maxWidth)
{
    const int limit = ComposedWidthLimit(maxWidth);
    if (width <= limit)
        return Size{width, height};
    const double factor = double(limit) / double(width);
    const Size size{roundHalfEven(width * factor), roundHalfEven(height * factor)};
    // A screen too small for any picture composes nothing rather than a picture of no size.
    if (size.width <= 0 || size.height <= 0)
        return Size{};
    return size;
}

Bitmap TransparentCanvas(int width, int height, Bitmap reuse)
{
    // Megabytes given back to the system and taken again cost more than filling them: the system
    // hands them out cleared, page by page.
    if (reuse.width() != width || reuse.height() != height || !reuse.hasAlpha() || !reuse.isDetached())
        reuse = Bitmap(); // freed before the new one is made
    Bitmap canvas = reuse.isEmpty() ? Bitmap(width, height, true, Bitmap::Init::Uninitialized) : std::move(reuse);
    fill(canvas, kWhite, 0);
    return canvas;
}

void MergeStretched(Bitmap& canvas, const Bitmap& picture)
{
    mergeWithAlpha(canvas, picture, 0, 0, canvas.width(), canvas.height());
}

} // namespace orvo
