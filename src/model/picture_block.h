#pragma once
// A contour's picture in the project file: Boolean true, the PNG's byte count, the PNG bytes (or
// Boolean false for no picture). Reading keeps the bytes; decoding happens later, in parallel.
#include "model/orvo_types.h"
#include "model/value_stream.h"
#include "image/bitmap.h"

#include <exception>
#include <vector>

namespace orvo {

struct PictureJob {
    std::vector<std::uint8_t> png;   // empty: no picture
    // How the contour will show it, so that the recolouring can run beside the decoding.
    TOrvoContourType contourType = ctImage;
    Color color = 0;
    int lineSize = 0;
    // Results.
    Bitmap loaded;   // carries `png` as its cached encoding
    Bitmap shown;    // ColorizedPicture of `loaded`
    std::exception_ptr error;
};

// Reads one picture block. A count above the bytes left, or a negative one, is EReadError.
PictureJob ReadPictureBlock(ValueReader& in);
// Decodes and recolours; a failure is kept in `error`.
void DecodePictureJob(PictureJob& job) noexcept;

} // namespace orvo
