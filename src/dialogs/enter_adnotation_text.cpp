/*
 * Converts a marker's CR LF text to text-box lines and back, and works out where the window opens
 * above its marker.
 */
#include "dialogs/enter_adnotation_text.h"

namespace orvo {

// For a marker at (300, 50) and a 211 × 107 window, left is 300 - 105 = 195; 50 - 107 is negative,
// so the top becomes 0.
QPoint AnnotationWindowPlace(QPoint marker, QSize window)
{
    const int left = marker.x() - window.width() / 2;
    const int above = marker.y() - window.height();
    return QPoint(left, above > 0 ? above : 0);
}

QStringList LinesOfPlainText(const QString& plainText)
{
    if (plainText.isEmpty())
        return {};
    QStringList lines = plainText.split(QLatin1Char('\n'));
    // A lone break splits into two empty strings, and dropping the last leaves one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList AnnotationLines(const std::string& text)
{
    QString plain = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // CR LF pairs go first; replacing lone CRs before them would turn one break into two.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return LinesOfPlainText(plain);
}

std::string AnnotationText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text.toStdString();
}

} // namespace orvo
