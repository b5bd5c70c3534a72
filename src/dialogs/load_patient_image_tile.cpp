/*
 * Scales a picture to fit a tile and paints it over a shadow chosen by the tile's style.
 * setPicture and resizeEvent both go through refit, which keeps the scaled copy in m_fitted;
 * painting only reads that copy, so a change of style costs a repaint but no scaling. Strong
 * reductions take two stages, an average over whole blocks and then a bicubic step. Mouse events
 * become the signals clicked, mouseEntered and mouseLeft.
 */
#include "dialogs/load_patient_image_tile.h"

#include "image/parallel.h"
#include "image/qt/qimage_convert.h"
#include "image/stretch.h"
#include "skin/geometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvo {

namespace {

// Room kept around the fitted picture for the shadow, in design pixels. The same for every
// style, so that hovering never changes the fitted size.
constexpr int kShadowRoom = 6;
// The box filter stops while the picture is still this many times the target, and the bicubic
// filter takes it from there.
constexpr int kBicubicShare = 2;
// Sums of up to 128 × 128 alpha-weighted bytes fit in 32 bits.
constexpr int kMaxBoxFactor = 128;

// Every k × k block of `source` averaged into one pixel (the last row and column of blocks may
// be smaller), colours weighted by alpha.
Bitmap boxReduced(const Bitmap& source, int k)
{
    const int w = source.width(), h = source.height();
    // Rounds up so that a remainder gets a block of its own: 10 pixels with k = 4 give 3 blocks,
    // the last one 2 wide.
    const int ow = (w + k - 1) / k, oh = (h + k - 1) / k;
    const bool alpha = source.hasAlpha();
    // Uninitialized is enough because the loops below write all four bytes of every output pixel.
    Bitmap out(ow, oh, alpha, Bitmap::Init::Uninitialized);
    std::uint8_t* outBits = out.bits();
    // Each range writes only its own output rows and has its own sums, so ranges can run at the
    // same time without locking.
    detail::parallelRows(oh, ow * k * k, [&](int begin, int end) {
        std::vector<std::uint32_t> sums(std::size_t(ow) * 4);
        for (int oy = begin; oy < end; ++oy) {
            std::fill(sums.begin(), sums.end(), 0u);
            const int y0 = oy * k, y1 = std::min(h, y0 + k);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = source.constScanLine(y);
                for (int ox = 0; ox < ow; ++ox) {
                    std::uint32_t* s = &sums[std::size_t(ox) * 4];
                    const std::uint8_t* p = row + std::size_t(ox) * k * 4;
                    const int n = std::min(k, w - ox * k);
                    if (alpha) {
                        for (int i = 0; i < n; ++i, p += 4) {
                            const std::uint32_t a = p[3];
                            // The weight keeps the colour of transparent pixels out: an opaque 200
                            // beside a transparent 0 gives 200 × 255 / 255 = 200, not 100. The
                            // largest possible sum is 128 × 128 × 255 × 255 = 1,065,369,600,
                            // within 32 bits.
                            s[0] += p[0] * a, s[1] += p[1] * a, s[2] += p[2] * a, s[3] += a;
                        }
                    } else {
                        for (int i = 0; i < n; ++i, p += 4)
                            s[0] += p[0], s[1] += p[1], s[2] += p[2];
                    }
                }
            }
            std::uint8_t* dst = outBits + std::size_t(oy) * std::size_t(ow) * 4;
            for (int ox = 0; ox < ow; ++ox, dst += 4) {
                const std::uint32_t* s = &sums[std::size_t(ox) * 4];
                // The real number of pixels in the block, so smaller blocks at the right and
                // bottom edges do not come out too dark.
                const std::uint32_t count = std::uint32_t(std::min(k, w - ox * k) * (y1 - y0));
                if (!alpha) {
                    for (int c = 0; c < 3; ++c)
                        dst[c] = std::uint8_t((s[c] + count / 2) / count);
                    dst[3] = 255;
                } else if (s[3] == 0) {
                    // With no alpha in the block the division below would be by zero.
                    dst[0] = dst[1] = dst[2] = dst[3] = 0;
                } else {
                    // Colours are divided by the alpha sum, alpha itself by the pixel count.
                    // Adding half the divisor rounds to nearest: 7 over 4 becomes (7 + 2) / 4 = 2.
                    for (int c = 0; c < 3; ++c)
                        dst[c] = std::uint8_t((s[c] + s[3] / 2) / s[3]);
                    dst[3] = std::uint8_t((s[3] + count / 2) / count);
                }
            }
        }
    });
    return out;
}

} // namespace

Bitmap FittedTilePicture(const Bitmap& picture, int width, int height)
{
    if (picture.isEmpty() || width <= 0 || height <= 0)
        return {};
    const Size size = fittedSize(picture.width(), picture.height(), width, height);
    // A picture 4000 wide for a target 200 wide gives 4000 / 400 = 10, which leaves 400 for the
    // bicubic step. Taking the smaller factor of the two directions keeps both at twice the target
    // or more.
    const int factor = std::min({picture.width() / (size.width * kBicubicShare),
                                 picture.height() / (size.height * kBicubicShare), kMaxBoxFactor});
    if (factor >= 2)
        return stretchedBicubic(boxReduced(picture, factor), size.width, size.height);
    // A picture that already fits exactly is returned without passing through a filter that could
    // soften it.
    if (size.width == picture.width() && size.height == picture.height())
        return picture;
    return stretchedBicubic(picture, size.width, size.height);
}

PatientImageTile::PatientImageTile(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(false);
}

void PatientImageTile::setPicture(const Bitmap& picture)
{
    // The same pixels again (the page re-read from the project): the fitted picture stands.
    if (picture.sharesBufferWith(m_picture) && picture.width() == m_picture.width() && !m_fitted.isNull())
        return;
    m_picture = picture;
    refit();
    update();
}

void PatientImageTile::setBackgroundStyle(TileStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

QRect PatientImageTile::pictureArea() const
{
    const int room = std::max(1, ScaleValue(kShadowRoom));
    // In a tile narrower than twice the room the width turns negative, which FittedTilePicture
    // answers with an empty picture.
    return rect().adjusted(room, room, -room, -room);
}

QRect PatientImageTile::fittedRect() const
{
    if (m_fitted.isNull())
        return {};
    // The fitted picture counts device pixels, the layout logical ones: 300 pixels at ratio 1.5
    // take up 200.
    const QSize size = (QSizeF(m_fitted.size()) / m_fitted.devicePixelRatio()).toSize();
    const QRect area = pictureArea();
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

void PatientImageTile::refit()
{
    const QRect area = pictureArea();
    const qreal ratio = devicePixelRatioF();
    // Fitted in device pixels to stay sharp on scaled screens: an area 200 wide at ratio 1.5 is
    // fitted to 300.
    const Bitmap fitted = FittedTilePicture(m_picture, int(area.width() * ratio), int(area.height() * ratio));
    m_fitted = toQImage(fitted);
    m_fitted.setDevicePixelRatio(ratio);
    ++m_fitCount;
}

void PatientImageTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect target = fittedRect();
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int room = std::max(1, ScaleValue(kShadowRoom));
    if (m_style == TileStyle::CropShadow) {
        // A close shadow, down and to the right, a few pixels deep.
        for (int i = 0; i < 3; ++i) {
            // The three rectangles, at alpha 70, 50 and 30, grow by a pixel each and overlap, so
            // the shadow is darkest inside and fades outwards.
            painter.setBrush(QColor(0, 0, 0, 70 - i * 20));
            painter.drawRect(target.translated(room / 2, room / 2).adjusted(-i, -i, i, i));
        }
    } else if (m_style == TileStyle::SoftShadow) {
        // Wider and fainter, all around, as if the tile had lifted.
        for (int i = room; i > 0; --i) {
            // With a room of 6 the rings run from 6 pixels out at alpha 10 to 1 pixel out at alpha
            // 30.
            painter.setBrush(QColor(0, 0, 0, 10 + (room - i) * 4));
            painter.drawRoundedRect(target.translated(1, 1).adjusted(-i, -i, i, i), i, i);
        }
    }
    // Drawn last, so that it covers the shadow beneath it.
    painter.drawImage(target, m_fitted);
}

void PatientImageTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // setPicture skips the scaling for pixels it already holds, so a new size has to be handled
    // here.
    if (!m_picture.isEmpty())
        refit();
}

void PatientImageTile::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit mouseEntered();
}

void PatientImageTile::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit mouseLeft();
}

void PatientImageTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void PatientImageTile::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press, even when the mouse has moved off
    // it, hence the test of the position: dragging off the tile cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on the release of any button and before the signal, so the page's handler, which
    // opens a dialog, runs with the press already settled.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace orvo
