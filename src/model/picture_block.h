#pragma once
// A contour's picture in the project file: Boolean true, the PNG's byte count, the PNG bytes (or
// Boolean false for no picture). The loader's workers read the bytes and decode them in parallel;
// then the picture keeps only where its bytes lie in the file (stored_encoding.h).
//
// No length is trusted: a block longer than any PNG the picture limits allow is refused before
// anything is read, and the PNG signature and header are checked as soon as their bytes are in,
// so that a damaged block costs neither a read of its claimed length nor memory for it.
#include "model/orvo_types.h"
#include "model/value_stream.h"
#include "image/bitmap.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace orvo {

struct PictureJob {
    // The PNG's first bytes as read and checked; the job reads the rest itself from `source`.
    std::vector<std::uint8_t> png;   // empty: no picture
    const ByteSource* source = nullptr;
    std::uint64_t size = 0;          // the PNG's byte count
    // The file the block was read from and where its PNG bytes start there; without a file the
    // decoded picture keeps the bytes themselves as its cached encoding.
    std::shared_ptr<const EncodingInFile> origin;
    std::uint64_t offset = 0;
    // How the contour will show it, so that the recolouring can run beside the decoding.
    TOrvoContourType contourType = ctImage;
    Color color = 0;
    int lineSize = 0;
    // Results.
    Bitmap loaded;   // knows where `png` lies in the file (or carries it, see origin)
    Bitmap shown;    // ColorizedPicture of `loaded`
    // Instead of those, the checked bytes and where they lie (project_resave.h).
    EncodedBytes passedBytes;
    EncodingLocation passedFrom;
    std::exception_ptr error;
};

// Reads one picture block's start and passes over the rest of its PNG bytes, which the job reads
// from `source` (the one `in` reads) when it runs, so that the blocks are read on all cores. A
// count above the bytes left, a negative one or one longer than any picture within the limits can
// need is EReadError; a block that does not start as a PNG of a size within the limits is
// ImageError.
PictureJob ReadPictureBlock(ValueReader& in, const ByteSource& source);
// Checks a picture block as ReadPictureBlock does and passes over its picture; returns the memory
// the model takes for it while loaded as a picture of `type` (its pixels, the shown copy of a
// drawing, and its PNG bytes, held until it is decoded).
std::uint64_t SkipPictureBlock(ValueReader& in, TOrvoContourType type);
// Reads the rest of the PNG bytes, decodes and recolours; a failure is kept in `error` (a file
// that became shorter meanwhile gives EReadError).
void DecodePictureJob(PictureJob& job) noexcept;

} // namespace orvo
