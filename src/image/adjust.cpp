/*
 * Changes a picture's saturation in place, with the rows shared out by parallelRows.
 */
#include "image/adjust.h"

#include "image/parallel.h"

#include <algorithm>
#include <cmath>

namespace orvo {

void changeSaturation(Bitmap& bitmap, int amount)
{
    amount = std::clamp(amount, -100, 100);
    // Returning before bits() keeps a shared buffer shared and its stored encoding valid.
    if (amount == 0 || bitmap.isEmpty())
        return;
    const double factor = 1.0 + amount / 100.0;
    std::uint8_t* bits = bitmap.bits();
    const std::size_t w = std::size_t(bitmap.width());
    detail::parallelRows(bitmap.height(), bitmap.width(), [&](int begin, int end) {
        for (std::size_t i = std::size_t(begin) * w * 4, stop = std::size_t(end) * w * 4; i < stop; i += 4) {
            // Taken before the channels are overwritten. Pure red at −50 has grey 76.2 and becomes
            // (166, 38, 38).
            const double grey = 0.299 * bits[i] + 0.587 * bits[i + 1] + 0.114 * bits[i + 2];
            for (int c = 0; c < 3; ++c)
                bits[i + c] = std::uint8_t(std::clamp(std::nearbyint(grey + (bits[i + c] - grey) * factor), 0.0, 255.0));
        }
    });
}

} // namespace orvo
