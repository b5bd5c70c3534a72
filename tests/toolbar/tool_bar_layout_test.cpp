// The tool bar's decisions that need no window, as tables.
#include "toolbar/tool_bar_layout.h"

#include "skin/geometry.h"
#include "toolbar/tool_bar_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvo {
namespace {

namespace layout = tool_bar_layout;
namespace design = tool_bar_design;

// Sets the global work area for as long as the object lives and then puts the earlier one back, so
// that one case does not change the screen of the next. Objects must end in the reverse order of
// their making, which block scope ensures.
class Screen {
public:
    // The old area is read in the initialiser list, before the body overwrites those same globals.
    explicit Screen(WorkArea area) : m_saved{WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight} { SetupAreaBox(area); }
    ~Screen() { SetupAreaBox(m_saved); }

private:
    WorkArea m_saved;
};

TEST(ToolBarLayout, WhichControlsShowInEachSize)
{
    // Of these names, the minimize and close buttons alone show in both sizes, and the five rows
    // with two false values show in neither. The last row repeats a name in capitals: names are
    // matched without regard to case.
    const struct {
        const char* name;
        bool expanded;
        bool collapsed;
    } cases[] = {
        {"btnNew", true, false},       {"btnLoad", true, false},     {"btnSave", true, false},
        {"btnPrint", true, false},     {"btnShowPrint", true, false}, {"btnFrontal", true, false},
        {"btnNext", true, false},      {"slider", true, false},      {"lbSlideCaption", true, false},
        {"btnGroup", true, false},     {"btnUnGroup", true, false},  {"btnMinimize", true, true},
        {"btnClose", true, true},      {"btnLock", false, false},    {"btnUnLock", false, false},
        {"btnOk", false, false},       {"btnApply", false, false},   {"btnExport", false, false},
        {"BTNCLOSE", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout::VisibleInLayout(c.name, false), c.expanded);
        EXPECT_EQ(layout::VisibleInLayout(c.name, true), c.collapsed);
    }
    // Belonging to the collapsed set is not enough to be seen: this button is not visible by
    // default, which agrees with its row above.
    EXPECT_TRUE(layout::IsCollapsedControll("btnLock")) << "a collapsed control, though never shown";
    EXPECT_FALSE(layout::IsDefaultVisible("btnLock"));
}

TEST(ToolBarLayout, EveryDesignedControlHasItsRowInControlOrder)
{
    // The position counts as much as the name: a test below takes btnMinimize as row 10 and
    // btnClose as row 15, so a control inserted earlier shifts both.
    const char* order[] = {"btnLoad", "btnSave", "btnLock", "btnOk", "btnUnLock", "btnApply", "btnNew", "btnColor",
                           "btnAnnotation", "btnPrint", "btnMinimize", "btnFrontal", "btnProfile", "btnOcclusal",
                           "btn12Hour", "btnClose", "btnShowPrint", "btnBack", "btnNext", "lbSlideCaption",
                           "lbThinckness", "btnExport", "btnUnGroup", "btnGroup", "slider", "slideThickness"};
    const auto rows = design::Controls();
    // Equal sizes are required before the loop, which indexes `order` by the row number.
    ASSERT_EQ(rows.size(), std::size(order));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].name, order[i]);
}

TEST(ToolBarLayout, TheTwoCollapsedButtonsLieWhollyOnTheBall)
{
    // The ball of "tool-bar-small": a circle of radius 53 around (55, 55) in its 110 x 110 picture.
    auto onBall = [](double x, double y) { return std::hypot(x - 55.0, y - 55.0) <= 53.0; };
    for (const char* name : {"btnMinimize", "btnClose"}) {
        SCOPED_TRACE(name);
        const ControlRow* row = nullptr;
        for (const ControlRow& r : design::Controls())
            if (r.name == name)
                row = &r;
        ASSERT_NE(row, nullptr);
        const DesignRect expanded = layout::ControlPlace(*row, false);
        EXPECT_EQ(expanded.x, row->rect.x) << "expanded, the design's place";
        // One corner outside the circle is enough to show that the designed place cannot serve on
        // the ball, so the collapsed size needs a place of its own.
        EXPECT_FALSE(onBall(expanded.x + expanded.width, expanded.y)) << "the designed place is off the ball";
        const DesignRect r = layout::ControlPlace(*row, true);
        // A circle is convex: with all four corners inside it, the whole rectangle is inside. A
        // corner exactly on the edge, such as (108, 55) at distance 53, still counts.
        for (const auto& [x, y] : {std::pair{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height},
                                   {r.x + r.width, r.y + r.height}})
            EXPECT_TRUE(onBall(x, y)) << x << "," << y;
        EXPECT_EQ(r.width, 24);
        EXPECT_EQ(r.height, 24);
    }
    const DesignRect minimize = layout::ControlPlace(design::Controls()[10], true);
    const DesignRect close = layout::ControlPlace(design::Controls()[15], true);
    // Touching is allowed, since x + width is the first column past the button: one at 30 with
    // width 24 ends before 54, and the next may start at 54.
    EXPECT_LE(minimize.x + minimize.width, close.x) << "side by side, not overlapping";
}

TEST(ToolBarLayout, LockButtonsMoveWithTheSize)
{
    for (const ControlRow& row : design::Controls()) {
        const std::string name(row.name);
        if (name != "btnLock" && name != "btnUnLock")
            continue;
        // Both heights are in design units. 193 lies below the 110 high picture of the ball, but
        // these buttons show in neither size by default.
        EXPECT_EQ(layout::ControlPlace(row, false).y, 907);
        EXPECT_EQ(layout::ControlPlace(row, true).y, 193);
    }
}

TEST(ToolBarLayout, HomePositionsAreScaledAndShiftedByTheMargins)
{
    // Fractions are cut off, not rounded. In the last row the scale is 2/3: 95 gives 63, 50 gives
    // 33 and 65 gives 43; the 1080 high design shrinks to 720, and half of the 264 left over, 132,
    // is the top margin.
    const struct {
        WorkArea area;
        QPoint expanded;
        QPoint collapsed;
    } cases[] = {
        {{0, 0, 1920, 1080}, {95, 50}, {120, 65}},
        {{0, 0, 1920, 1040}, {91 + 36, 48}, {115 + 36, 62}}, // 26/27: 91.5, 48.1; 115.6, 62.6
        // 1280/1920 as a double lies just below 2/3: 120 gives 79, as the picture scaling does.
        {{0, 0, 1280, 984}, {63, 33 + 132}, {79, 43 + 132}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.height);
        // Lives for one pass of the loop, so each case starts from the original area.
        Screen screen(c.area);
        EXPECT_EQ(layout::DockPosition(false), c.expanded);
        EXPECT_EQ(layout::DockPosition(true), c.collapsed);
    }
    Screen screen({0, 0, 1920, 1080});
    // A QRect made from two corner points includes both, so this one is 137 - 10 + 1 = 128 wide
    // and 157 - 38 + 1 = 120 high.
    EXPECT_EQ(layout::BilaRect(), QRect(QPoint(10, 38), QPoint(137, 157)));
    EXPECT_TRUE(layout::ContainsInclusive(layout::BilaRect(), {137, 157})) << "edges belong to the ball";
    EXPECT_FALSE(layout::ContainsInclusive(layout::BilaRect(), {138, 100}));
}

TEST(ToolBarLayout, DoubleClicksAndPressesOnFreeSpots)
{
    // The rule behind the rows: a double click toggles in overlay mode, and there either anywhere
    // when locked or on the ball when not. In set-up mode even a locked panel hit on the ball
    // stays as it is.
    const struct {
        bool overlay;
        bool locked;
        bool onBall;
        bool toggles;
    } clicks[] = {
        {false, false, true, false}, {false, false, false, false}, {false, true, true, false},
        {true, false, true, true},   {true, false, false, false},  {true, true, false, true},
        {true, true, true, true},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.overlay << c.locked << c.onBall);
        EXPECT_EQ(layout::DoubleClickToggles(c.overlay, c.locked, c.onBall), c.toggles);
    }
    // The arguments are overlay mode and whether the press is over a control.
    EXPECT_TRUE(layout::PressDrags(true, false));
    EXPECT_FALSE(layout::PressDrags(true, true)) << "over a control the press is the control's";
    EXPECT_FALSE(layout::PressDrags(false, false)) << "set-up mode: docked";
}

} // namespace
} // namespace orvo
