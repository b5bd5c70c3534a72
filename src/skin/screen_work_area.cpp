/*
 * Reads the first screen's available geometry and pixel ratio from Qt, or gives nothing.
 */
#include "skin/screen_work_area.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvo {

std::optional<WorkArea> FirstScreenWorkArea()
{
    // The cast gives null both without an application and with a plain QCoreApplication, before
    // screens are asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    const QRect area = screens.first()->availableGeometry();
    return WorkArea{area.left(), area.top(), area.width(), area.height(), screens.first()->devicePixelRatio()};
}

} // namespace orvo
