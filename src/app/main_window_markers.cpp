/*
 * Computes marker and label positions and prepares label text for drawing, without a painter.
 */
#include "app/main_window_markers.h"

namespace main_window_markers {

QPoint markerTopLeftFor(QPoint clicked, QSize markerSize)
{
    return {clicked.x() - markerSize.width() / 2, clicked.y() - markerSize.height()};
}

orvo::Rect labelBox(const orvo::Rect& object, QSize text)
{
    const int centre = object.left + object.width() / 2;
    // A marker from x 100 to 120 with its top at 200 and text of 60 by 20 gives a box from (70,
    // 165) to (150, 195).
    return orvo::Rect{centre - text.width() / 2 - 10, object.top - text.height() - 15,
                      centre + text.width() / 2 + 10, object.top - 5};
}

QString labelText(const std::string& text)
{
    QString result = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Pairs go first; otherwise each "\r\n" would become two breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    return result;
}

} // namespace main_window_markers
