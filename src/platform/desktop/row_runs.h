#pragma once
// orvo::rowRunsRegion — a window shape from a per-pixel test, as runs of one row each, rows in
// order and left to right: the banded form QRegion::setRects takes without merging, which is far
// faster than uniting rectangles one by one on a full-screen picture.

#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

namespace orvo {

// `rowTest(y)` is called once per row, in order, and returns the test `inside(x)` for that row.
template <class RowTest>
QRegion rowRunsRegion(QSize size, RowTest rowTest)
{
    std::vector<QRect> runs;
    for (int y = 0; y < size.height(); ++y) {
        const auto inside = rowTest(y);
        for (int x = 0; x < size.width();) {
            while (x < size.width() && !inside(x))
                ++x;
            const int start = x;
            while (x < size.width() && inside(x))
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    if (!runs.empty())
        region.setRects(runs.data(), int(runs.size()));
    return region;
}

} // namespace orvo
