// Where the readout's labels are painted: each under its tooth where there is room, in staggered
// rows where neighbours' labels would overlap, and always on the screen.
#include "platform/surface/surface_readout.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace orvo {
namespace {

ReadoutLabel toothLabel(double x, double y) { return {QStringLiteral("11: 8.6 \u00d7 10.9 mm\nw/h 79 %"), QPointF(x, y), false}; }

QFont labelFont() { return readoutFont(QApplication::font(), ReadoutStyle{}); }

// Each pair is compared once, as j starts after i. Boxes that merely touch pass: QRect(0, 0, 10,
// 10) and QRect(10, 0, 10, 10) share no pixel.
void expectApartAndInside(const std::vector<QRect>& boxes, const QRect& bounds)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(bounds.contains(boxes[i])) << "label " << i << " leaves the screen";
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << "labels " << i << " and " << j << " overlap";
    }
}

TEST(SurfaceReadout, ALabelWithRoomStaysUnderItsTooth)
{
    const std::vector<ReadoutLabel> labels{toothLabel(300, 200), toothLabel(900, 200)};
    const QRect bounds(0, 0, 1920, 1080);
    // The non-zero offset must reach the boxes just as it does in readoutLabelBox, which places
    // one label without regard to others.
    const std::vector<QRect> boxes = readoutLabelBoxes(labels, labelFont(), QPoint(10, 20), bounds);
    // Stops the test here on a wrong count, since the loop indexes boxes by the labels' count.
    ASSERT_EQ(boxes.size(), 2u);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(boxes[i], readoutLabelBox(labels[i], labelFont(), QPoint(10, 20)));
}

TEST(SurfaceReadout, TenFrontTeethEdgeToEdgeGiveLabelsThatDoNotOverlap)
{
    const QRect bounds(0, 0, 1920, 1040);
    const QFont font = labelFont();
    // The teeth below stand 60 pixels apart at one height, so only labels wider than that would
    // collide if left under their teeth.
    ASSERT_GT(readoutLabelBox(toothLabel(0, 0), font, QPoint()).width(), 60) << "a label is wider than a tooth here";
    struct Case {
        const char* what;
        // Position of the first tooth; the tenth lies 9 * 60 = 540 further right, so at the right
        // edge they run from 1380 to 1920. At y = 1030 only 10 pixels remain above the bottom
        // bound.
        double firstX, y;
    } cases[] = {
        {"in the middle of the screen", 660, 500},
        {"at the left edge", 0, 500},
        {"at the right edge", 1920 - 9 * 60, 500},
        {"at the bottom", 660, 1030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReadoutLabel> labels;
        for (int tooth = 0; tooth < 10; ++tooth)
            labels.push_back(toothLabel(c.firstX + tooth * 60, c.y));
        expectApartAndInside(readoutLabelBoxes(labels, font, QPoint(), bounds), bounds);
    }
}

} // namespace
} // namespace orvo
