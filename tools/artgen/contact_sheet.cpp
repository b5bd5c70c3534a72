/*
 * Fills a grid row by row: for each picture it finds the cell, paints the ground, fits the picture
 * in and writes two label lines. The sheet is created directly, not through newPicture, so the
 * drawing scale does not enlarge it.
 */
#include "contact_sheet.h"

#include "canvas.h"
#include "palette.h"

#include <algorithm>

namespace artgen {
namespace {
// Inside its margins a cell leaves 182 × 138 pixels for the picture.
constexpr int kCellWidth = 190;
constexpr int kCellHeight = 170;
constexpr int kLabelHeight = 28;

void checkered(QPainter& p, const QRect& area)
{
    p.fillRect(area, QColor(0xdd, 0xdd, 0xdd));
    // Odd rows start 8 pixels further right, which makes the checks alternate.
    for (int y = area.top(); y < area.bottom(); y += 8)
        for (int x = area.left() + ((y - area.top()) / 8 % 2) * 8; x < area.right(); x += 16)
            p.fillRect(QRect(x, y, 8, 8).intersected(area), QColor(0xf6, 0xf6, 0xf6));
}
} // namespace

QImage contactSheet(const std::vector<NamedPicture>& pictures, int columns)
{
    // Rounds up: 21 pictures in 8 columns need 3 rows. The column count must be at least 1.
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * kCellWidth, rows * kCellHeight, QImage::Format_RGB32);
    sheet.fill(palette::white);
    QPainter p(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& image = pictures[i].image;
        const QRect cell(int(i % columns) * kCellWidth, int(i / columns) * kCellHeight, kCellWidth, kCellHeight);
        const QRect area = cell.adjusted(4, 4, -4, -kLabelHeight);
        checkered(p, area);
        double scale = std::min(double(area.width()) / image.width(), double(area.height()) / image.height());
        // A 56 × 56 picture would fit 2.46 times and is shown at 2; a 110 × 110 one would fit 1.25
        // times and stays at 1.
        scale = scale >= 2.0 ? 2.0 : std::min(scale, 1.0);
        const QSize shown(std::max(1, int(image.width() * scale)), std::max(1, int(image.height() * scale)));
        const QRect target(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2, shown.width(),
                           shown.height());
        // Smoothing is for shrinking; enlarged pictures keep hard pixel edges.
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
        p.drawImage(target, image);
        p.setFont(artFont(11, true));
        p.setPen(palette::ink);
        p.drawText(QRect(cell.left(), area.bottom() + 2, cell.width(), 13), Qt::AlignCenter, pictures[i].name);
        p.setFont(artFont(10));
        p.setPen(palette::slate);
        p.drawText(QRect(cell.left(), area.bottom() + 15, cell.width(), 12), Qt::AlignCenter,
                   QStringLiteral("%1 × %2 %3").arg(image.width()).arg(image.height())
                       .arg(image.hasAlphaChannel() ? QStringLiteral("RGBA") : QStringLiteral("RGB")));
    }
    p.end();
    return sheet;
}

} // namespace artgen
