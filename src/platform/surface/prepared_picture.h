#pragma once
// The copy of a picture the surface keeps for drawing: in QPainter's fastest format to blend
// (premultiplied, or plain RGB32 without alpha), converted on all cores, with whether every pixel
// of it is opaque found in the same pass.
#include "image/bitmap.h"

#include <QImage>

namespace orvo {

struct PreparedPicture {
    QImage image;
    bool opaque = false;
};

// `reuse`, when it has the size and format the copy takes and nothing else shares it, receives the
// pixels instead of a new picture: writing into pages already mapped spares the first-touch cost
// of a fresh allocation of the same size. The pixels are those QImage::convertToFormat gives.
PreparedPicture preparedPicture(const Bitmap& source, QImage reuse = QImage());

// preparedPicture in two halves, for a caller that converts the rows where it uses them: the
// picture (`reuse` where it fits, as above) with its pixels not yet set, and the conversion of
// rows [begin, end) into it, true when all of them are opaque. The rows are written through
// `pixels`, the picture's bits() taken once beforehand, so several threads may fill it at once.
QImage preparedCanvas(const Bitmap& source, QImage reuse = QImage());
bool prepareRows(const Bitmap& source, uchar* pixels, std::size_t stride, int begin, int end);
// The same conversion of rows [begin, end) into any 32-bit picture: row `begin` goes to
// `firstRow`, each next one `stride` bytes further.
bool prepareRowsAt(const Bitmap& source, int begin, int end, uchar* firstRow, std::size_t stride);

} // namespace orvo
