#include "platform/desktop/folder_safe_name.h"

#include <QTextBoundaryFinder>

#include <array>

namespace orvo {
namespace {

const QChar kReplacement = QLatin1Char('_');

bool isForbidden(QChar c)
{
    static constexpr std::array<char16_t, 9> kForbidden = {u'/', u'\\', u':', u'*', u'?',
                                                           u'"', u'<', u'>', u'|'};
    for (char16_t f : kForbidden)
        if (c.unicode() == f)
            return true;
    return c.category() == QChar::Other_Control; // C0, DEL and C1
}

// Each character refused by a file system, and each half of a broken surrogate pair (it has
// no UTF-8 form), becomes the replacement.
QString replaceForbidden(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out += c;
            out += name.at(++i);
        } else if (c.isSurrogate() || isForbidden(c)) {
            out += kReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

bool isReservedDeviceName(const QString& stem)
{
    static const std::array<QLatin1StringView, 4> kPlain = {
        QLatin1StringView("CON"), QLatin1StringView("PRN"), QLatin1StringView("AUX"),
        QLatin1StringView("NUL")};
    for (QLatin1StringView reserved : kPlain)
        if (stem.compare(reserved, Qt::CaseInsensitive) == 0)
            return true;
    if (stem.size() != 4)
        return false;
    const QString prefix = stem.left(3).toUpper();
    const QChar digit = stem.at(3);
    // Windows also reserves COM and LPT with the superscript digits 1, 2 and 3.
    const bool deviceDigit = (digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) ||
                             digit == QChar(0x00B9) || digit == QChar(0x00B2) || digit == QChar(0x00B3);
    return deviceDigit && (prefix == QLatin1StringView("COM") || prefix == QLatin1StringView("LPT"));
}

// Windows opens the device instead of the file for "CON", "con.cnt", "Con .txt", ...
QString markReservedDeviceName(const QString& name)
{
    qsizetype stemEnd = name.indexOf(QLatin1Char('.'));
    if (stemEnd < 0)
        stemEnd = name.size();
    qsizetype trimmedEnd = stemEnd;
    while (trimmedEnd > 0 && name.at(trimmedEnd - 1) == QLatin1Char(' '))
        --trimmedEnd;
    if (!isReservedDeviceName(name.left(trimmedEnd)))
        return name;
    QString out = name;
    out.insert(trimmedEnd, kReplacement);
    return out;
}

// Cut at a grapheme boundary, so an accent is never separated from its letter and no UTF-8
// sequence is split.
QString shortenToBytes(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        bytes += name.mid(start, end - start).toUtf8().size();
        if (bytes > maxBytes)
            break;
        fits = end;
        start = end;
    }
    return name.left(fits);
}

// Covers a name made only of dots as well: all its dots are trailing ones.
QString replaceTrailingDotsAndSpaces(QString name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name.at(i) != QLatin1Char('.') && name.at(i) != QLatin1Char(' '))
            break;
        name[i] = kReplacement;
    }
    return name;
}

} // namespace

QString FolderSafeName(const QString& patientName)
{
    QString name = replaceForbidden(patientName);
    name = markReservedDeviceName(name);
    name = shortenToBytes(name, kFolderSafeNameMaxBytes);
    name = replaceTrailingDotsAndSpaces(name);
    if (name.startsWith(QLatin1Char('.')))
        name[0] = kReplacement;
    if (name.isEmpty())
        name = kReplacement;
    return name;
}

} // namespace orvo
