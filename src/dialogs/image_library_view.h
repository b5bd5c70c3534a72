#pragma once
// imageView: the library's preview. Shows one picture, fitted when it is set; the wheel zooms
// around the mouse (a notch away from the user zooms in) and dragging with the left button moves
// the picture.
#include "dialogs/image_library_zoom.h"

#include <QImage>
#include <QWidget>

namespace orvo {

class ZoomImageView : public QWidget {
    Q_OBJECT

public:
    explicit ZoomImageView(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    // Zoom 1 at the top-left corner: the reset before a new picture comes.
    void ResetZoom();
    void SetPicture(const QImage& picture);
    // The whole picture in the view, centred.
    void Fit();

    const Placement& placement() const { return m_placement; }
    // The picture point under a view position.
    QPointF PictureAt(QPointF viewPos) const { return PicturePoint(m_placement, viewPos); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    Placement m_placement;
    bool m_dragging = false;
    QPointF m_dragFrom;
    int m_wheelRest = 0; // a high-resolution wheel's eighths of a degree short of a notch
};

} // namespace orvo
