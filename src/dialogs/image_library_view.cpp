/*
 * Shows one picture that the wheel zooms and the left button drags. Zoom and offset live together
 * in m_placement; the handlers compute a new one from the view and picture sizes, and paintEvent
 * draws from it. After SetPicture a caller that wants the whole picture visible must call Fit,
 * since setting alone keeps the current zoom.
 */
#include "dialogs/image_library_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace orvo {

namespace {
constexpr int kNotch = 120; // eighths of a degree
}

ZoomImageView::ZoomImageView(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must fill the whole widget, even without a
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void ZoomImageView::ResetZoom()
{
    m_placement = {};
    m_dragging = false;
    m_wheelRest = 0;
    update();
}

void ZoomImageView::SetPicture(const QImage& picture)
{
    m_picture = picture;
    m_placement = ClampPlacement(m_placement, size(), m_picture.size());
    update();
}

void ZoomImageView::Fit()
{
    m_placement = FitPlacement(size(), m_picture.size());
    update();
}

void ZoomImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_picture.isNull())
        return;
    // Smoothing is used only when the picture is shrunk; enlarged pixels keep their hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_placement.zoom < 1.0);
    const QRectF target(m_placement.offset, QSizeF(m_picture.size()) * m_placement.zoom);
    painter.drawImage(target, m_picture);
}

void ZoomImageView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (m_picture.isNull())
        return;
    // Small deltas add up to whole notches: three of 50 make 150, giving one notch and a rest of
    // 30. Division rounds towards zero, so the rest keeps its sign when turning the other way.
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / kNotch;
    if (notches == 0)
        return;
    m_wheelRest -= notches * kNotch;
    // Negative notches give the inverse factor, so one notch back undoes the zoom of one forward.
    m_placement = ZoomAround(m_placement, event->position(), std::pow(kWheelZoomStep, notches), size(), m_picture.size());
    update();
}

void ZoomImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void ZoomImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    m_placement = MoveBy(m_placement, event->position() - m_dragFrom, size(), m_picture.size());
    // The start point moves along, so the next event adds only its own distance.
    m_dragFrom = event->position();
    update();
}

void ZoomImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

// Keeps the zoom and only corrects the placement for the new size; Qt repaints after a resize by
// itself.
void ZoomImageView::resizeEvent(QResizeEvent*)
{
    m_placement = ClampPlacement(m_placement, size(), m_picture.size());
}

} // namespace orvo
