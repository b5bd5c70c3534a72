#pragma once
// The tool bar's decisions that need no window: which controls show in which size, where the
// panel docks, where a control sits, and what a double-click or a press on a free spot does.
#include "platform/widgets/form_builder.h"

#include <QPoint>
#include <QRect>

#include <span>
#include <string_view>

namespace orvo::tool_bar_layout {

// The control is one of `list`.
bool ControlIsInList(std::string_view controlName, std::span<const std::string_view> list);
// False for the five buttons that never show: btnExport, btnOk, btnApply, btnLock, btnUnLock.
bool IsDefaultVisible(std::string_view controlName);
// The controls of the collapsed ball: btnClose, btnMinimize, btnUnLock, btnLock.
bool IsCollapsedControll(std::string_view controlName);
// Visible in the layout of this size: expanded, all but the five hidden buttons; collapsed, only
// btnClose and btnMinimize.
bool VisibleInLayout(std::string_view controlName, bool collapsed);

// The control's rectangle in design pixels for this size: the collapsed places of the two
// collapsed buttons, the lock buttons' tops (907 expanded, 193 collapsed), else the design's.
DesignRect ControlPlace(const ControlRow& row, bool collapsed);

// The window's home position on this screen: (95, 50) expanded or (120, 65) collapsed, each
// scaled by ScaleValue, plus the margins of the scaled design area.
QPoint DockPosition(bool collapsed);
// The logo ball of the expanded panel, scaled (left, top, right, bottom; edges belong to it).
QRect BilaRect();
// Edges included, as the panel's hit tests count them: left <= x <= right, top <= y <= bottom.
bool ContainsInclusive(const QRect& rect, QPoint point);

// A double-click on a free spot of the panel: never in set-up mode; in overlay mode anywhere
// while the workplace is locked (the ball is all there is), else only on the logo ball.
bool DoubleClickToggles(bool overlayMode, bool locked, bool onBall);
// A press starts a drag only in overlay mode and only on a spot that is over no enabled control.
bool PressDrags(bool overlayMode, bool overControl);

} // namespace orvo::tool_bar_layout
