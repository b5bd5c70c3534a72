#include "dialogs/tooth_selection_tint.h"

namespace orvo {

int ToothNumberOfButton(const QString& buttonName)
{
    bool ok = false;
    const int n = buttonName.mid(8).toInt(&ok);
    return ok ? n : 0;
}

QImage TintedPicture(const QImage& normal, Color tint)
{
    // Unpremultiplied, so the test looks at the colours themselves and not at colours dimmed
    // by their alpha.
    QImage result = normal.convertToFormat(QImage::Format_ARGB32);
    const int r = colorRed(tint), g = colorGreen(tint), b = colorBlue(tint);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) <= 128 && qGreen(p) <= 128 && qBlue(p) <= 128)
                line[x] = qRgba(r, g, b, qAlpha(p));
        }
    }
    return result;
}

} // namespace orvo
