/*
 * Translates between the component names of the patient page and the tooth numbers, views and
 * contours they stand for, by cutting prefixes off or searching two small tables. Nothing here
 * touches a control or the project.
 */
#include "dialogs/new_patient_rules.h"

#include <array>
#include <utility>

namespace orvo {

namespace {

constexpr std::array<std::pair<const char*, TOrvoViewType>, kViewTypeCount> kViewLeds{{
    {"chkVestibular", vtVestibular},
    {"chkOcclusal", vtOcclusar},
    {"chkProfile", vtProfile},
    {"chk12Hour", vt12Hour},
}};

constexpr std::array<std::pair<const char*, TOrvoContourType>, 3> kContourLeds{{
    {"chkInitial", ctInitial},
    {"chkOrtodontic", ctOrdtodontic},
    {"chkProstethic", ctProsthetic},
}};

bool sameName(const QString& name, const char* other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<int> ToothNumberOfLed(const QString& ledName)
{
    bool ok = false;
    // "tooth15" leaves "15" and gives 15; a bare "tooth" leaves nothing, the conversion fails and
    // the caller gets no number.
    const int number = ledName.mid(5).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString LedNameOfButton(const QString& buttonName)
{
    // "btnTooth13" becomes "Tooth13", which still finds tooth13 because FindComponent ignores
    // case.
    return buttonName.mid(3);
}

std::optional<TOrvoViewType> ViewOfLed(const QString& ledName)
{
    for (const auto& [name, view] : kViewLeds)
        if (sameName(ledName, name))
            return view;
    return std::nullopt;
}

std::optional<TOrvoContourType> ContourOfLed(const QString& ledName)
{
    for (const auto& [name, contour] : kContourLeds)
        if (sameName(ledName, name))
            return contour;
    return std::nullopt;
}

const char* LedNameOfView(TOrvoViewType view)
{
    for (const auto& [name, type] : kViewLeds)
        if (type == view)
            return name;
    // A view missing from the table gives an empty name, not null.
    return "";
}

QString ToothLedName(int toothNumber)
{
    return QStringLiteral("tooth%1").arg(toothNumber);
}

} // namespace orvo
