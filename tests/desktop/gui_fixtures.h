#pragma once
// Small windows for the desktop tests: a plain coloured window that counts the presses it gets,
// and pictures with known pixels.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace orvo::test {

class ClickRecorder : public QWidget {
public:
    explicit ClickRecorder(QColor colour = Qt::green, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint)
        : QWidget(parent, flags), m_colour(colour)
    {
    }
    int presses = 0;
    QPoint lastPress;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        lastPress = event->position().toPoint();
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A picture whose four corner squares of `corner` pixels are fully transparent, the rest an
// opaque `colour`, with one half-transparent band of `band` rows along the middle.
inline QImage cornerCutPicture(QSize size, int corner, QColor colour, int bandAlpha = 128, int band = 10)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int w = size.width(), h = size.height();
    for (const QPoint& at : {QPoint(0, 0), QPoint(w - corner, 0), QPoint(0, h - corner), QPoint(w - corner, h - corner)})
        painter.fillRect(QRect(at, QSize(corner, corner)), Qt::transparent);
    QColor half = colour;
    half.setAlpha(bandAlpha);
    painter.fillRect(QRect(corner, h / 2 - band / 2, w - 2 * corner, band), half);
    return picture;
}

} // namespace orvo::test
