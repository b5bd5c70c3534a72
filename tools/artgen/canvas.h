#pragma once
// Small drawing helpers shared by every picture of the generator.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace artgen {

// The states a skin picture is drawn in; every state family derives its variants from one
// drawing function with this parameter, so the variants stay systematic.
enum class State { Normal, Disabled, Move, Down };

// Every picture is drawn in design pixels (the 1920 × 1080 screen). The drawing scale makes each
// picture that many times larger in real pixels while its painter still works in design pixels,
// so one drawing gives the design-size artwork and the sharp double-size artwork of large screens.
int drawingScale();
// Sets the drawing scale for its lifetime.
class DrawingScale {
public:
    explicit DrawingScale(int factor);
    ~DrawingScale();
    DrawingScale(const DrawingScale&) = delete;
    DrawingScale& operator=(const DrawingScale&) = delete;

private:
    int m_previous;
};

// A transparent (or, with opaque, a filled) picture ready to draw on: width × height design
// pixels, drawingScale() times as many real pixels each way.
QImage newPicture(int width, int height, const QColor& fill = Qt::transparent);

// A painter with antialiasing and smooth transforms switched on.
void prepare(QPainter& painter);

// A picture of that size on `fill`, painted by paint(QPainter&) with a prepared painter.
template <typename Paint>
QImage paintPicture(int width, int height, const QColor& fill, Paint paint)
{
    QImage image = newPicture(width, height, fill);
    QPainter painter(&image);
    prepare(painter);
    paint(painter);
    painter.end();
    return image;
}
template <typename Paint>
QImage paintPicture(int width, int height, Paint paint)
{
    return paintPicture(width, height, Qt::transparent, paint);
}

// The program's font (DejaVu Sans, loaded from the file so that the pictures do not depend on
// which fonts fontconfig prefers); pixel size and weight as given.
QFont artFont(int pixelSize, bool bold = false);

// Draws text centred in the rectangle.
void drawCenteredText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                      const QColor& color);

// A colour mixed with another: t = 0 gives a, t = 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t);

// The disabled look of any picture: grey (luma), lightened, and 60 % as opaque.
QImage greyedOut(const QImage& picture);

} // namespace artgen

namespace artgen {
// A line in a contour colour with a thin dark casing, so that every contour colour (yellow and
// aqua too) reads on light and dark ground alike.
void casedStroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width);
void casedLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& color, double width);
} // namespace artgen
