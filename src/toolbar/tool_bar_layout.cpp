/*
 * Decides from a control's name, the panel's size and the design constants which controls show and
 * where they sit, and from plain flags what a press or double-click does. Nothing is stored, so
 * the functions can be called in any order. Visibility needs both name lists to agree, while a
 * place starts from the design row and is then overridden.
 */
#include "toolbar/tool_bar_layout.h"

#include "skin/geometry.h"
#include "toolbar/tool_bar_design.h"

#include <algorithm>

namespace orvo::tool_bar_layout {

namespace {

constexpr std::string_view kNeverShown[] = {"btnExport", "btnOk", "btnApply", "btnLock", "btnUnLock"};
constexpr std::string_view kCollapsedControls[] = {"btnClose", "btnMinimize", "btnUnLock", "btnLock"};

// Ignores case for the letters A to Z only, so "BTNLOCK" matches "btnLock".
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

bool ControlIsInList(std::string_view controlName, std::span<const std::string_view> list)
{
    return std::any_of(list.begin(), list.end(), [&](std::string_view name) { return sameName(name, controlName); });
}

bool IsDefaultVisible(std::string_view controlName) { return !ControlIsInList(controlName, kNeverShown); }

bool IsCollapsedControll(std::string_view controlName) { return ControlIsInList(controlName, kCollapsedControls); }

// The hidden list wins: btnLock is in the collapsed list too, yet stays invisible in both sizes.
bool VisibleInLayout(std::string_view controlName, bool collapsed)
{
    return IsDefaultVisible(controlName) && (!collapsed || IsCollapsedControll(controlName));
}

DesignRect ControlPlace(const ControlRow& row, bool collapsed)
{
    DesignRect place = row.rect;
    if (collapsed) {
        if (const DesignRect* onBall = tool_bar_design::CollapsedPlace(row.name))
            place = *onBall;
    }
    // Comes last, so this top replaces the one from either source above.
    if (sameName(row.name, "btnLock") || sameName(row.name, "btnUnLock"))
        place.y = collapsed ? tool_bar_design::kLockTopCollapsed : tool_bar_design::kLockTopExpanded;
    return place;
}

QPoint DockPosition(bool collapsed)
{
    using namespace tool_bar_design;
    const int x = collapsed ? kCollapsedHomeX : kExpandedHomeX;
    const int y = collapsed ? kCollapsedHomeY : kExpandedHomeY;
    return QPoint(ScaleValue(x) + MarginX, ScaleValue(y) + MarginY);
}

QRect BilaRect()
{
    using namespace tool_bar_design;
    // Built from two corner points, so the right and bottom values themselves lie inside, as
    // ContainsInclusive expects.
    return QRect(QPoint(ScaleValue(kBilaLeft), ScaleValue(kBilaTop)), QPoint(ScaleValue(kBilaRight), ScaleValue(kBilaBottom)));
}

bool ContainsInclusive(const QRect& rect, QPoint point)
{
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() && point.y() <= rect.bottom();
}

bool DoubleClickToggles(bool overlayMode, bool locked, bool onBall) { return overlayMode && (locked || onBall); }

bool PressDrags(bool overlayMode, bool overControl) { return overlayMode && !overControl; }

} // namespace orvo::tool_bar_layout
