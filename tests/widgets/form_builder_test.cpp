// The form builder: a design table becomes named, scaled, skinned controls.
#include "platform/widgets/form_builder.h"

#include "image/errors.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Rectangles are in design units, and a field that a row leaves out takes its ControlRow default.
// The row tooth15 comes after the panel it names as parent, and its 27, 25 is an offset inside
// that panel: measured on the form it would fall outside the panel, which starts at 10, 270. The
// tests below expect exact values from these rows, such as tag 1 on btnFrontal, so changing a row
// means changing them too.
constexpr ControlRow kDesign[] = {
    {.name = "btnNext", .kind = ControlKind::SkinButton, .rect = {84, 559, 47, 47}, .hint = "Next on current wizard",
     .enabled = false},
    {.name = "btnFrontal", .kind = ControlKind::SkinButton, .rect = {8, 343, 70, 70}, .hint = "Vestibular View",
     .groupIndex = 2, .allowAllUp = true, .tag = 1},
    {.name = "btnExport", .kind = ControlKind::SkinButton, .rect = {84, 276, 47, 47}, .visible = false},
    {.name = "lbSlideCaption", .kind = ControlKind::Label, .rect = {18, 620, 73, 16}, .caption = "Transparency",
     .font = {"Century Gothic", 11}},
    {.name = "pnTeeth", .kind = ControlKind::Panel, .rect = {10, 270, 540, 100}},
    {.name = "tooth15", .kind = ControlKind::CheckLed, .rect = {27, 25, 25, 25}, .parent = "pnTeeth"},
    {.name = "edPatientName", .kind = ControlKind::LineEdit, .rect = {24, 215, 201, 21}, .caption = "New Patient",
     .font = {"Tahoma", 16, true}, .align = TextAlign::Center, .backColor = 0xFFA0A0A4},
    {.name = "imgFrontal1", .kind = ControlKind::Image, .rect = {48, 167, 105, 73}, .hint = "Initial", .tag = 1,
     .showHint = false, .stretch = true},
    {.name = "slider", .kind = ControlKind::GaugeBar, .rect = {8, 639, 132, 13}, .rangeMax = 255, .position = 255},
    {.name = "btncolorred", .kind = ControlKind::SkinButton, .rect = {8, 47, 34, 33}, .groupIndex = 4,
     .helpContext = 2},
};

// The screen geometry of a test, put back afterwards.
class ScreenOf {
public:
    // The member initializer copies the four globals before the body runs. That order matters,
    // because SetupAreaBox overwrites them and the old area could not be read afterwards.
    explicit ScreenOf(WorkArea area)
        : m_saved{WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight}
    {
        SetupAreaBox(area);
    }
    // Restoring in the destructor also covers a test that leaves early, by a failed ASSERT or an
    // exception, so later tests don't inherit a foreign scale.
    ~ScreenOf() { SetupAreaBox(m_saved); }

private:
    WorkArea m_saved;
};

TEST(FormBuilder, EveryRowBecomesANamedControlOfItsKindInTableOrder)
{
    QWidget form;
    const FormControls controls = BuildForm(&form, kDesign);
    // An ASSERT, since the loop below indexes the list by table position and would run past its
    // end if a control were missing.
    ASSERT_EQ(controls.inOrder().size(), qsizetype(std::size(kDesign)));
    for (std::size_t i = 0; i < std::size(kDesign); ++i)
        EXPECT_EQ(controls.inOrder()[qsizetype(i)]->objectName().toStdString(), kDesign[i].name);
    EXPECT_NE(controls.get<SkinButton>("btnNext"), nullptr);
    EXPECT_NE(controls.get<CheckLed>("tooth15"), nullptr);
    EXPECT_NE(controls.get<QLineEdit>("edPatientName"), nullptr);
    EXPECT_NE(controls.get<ImageControl>("imgFrontal1"), nullptr);
    EXPECT_NE(controls.get<GaugeBar>("slider"), nullptr);
    EXPECT_EQ(controls.get<QLabel>("lbSlideCaption")->text(), QString("Transparency"));
    // The two lookups differ on failure: find returns null for an unknown name, while get throws
    // both for an unknown name and for a control of another type.
    EXPECT_EQ(controls.find("BTNNEXT"), controls.find("btnNext")) << "names compare without regard to case";
    EXPECT_EQ(controls.find("btnNope"), nullptr);
    EXPECT_THROW(controls.get<SkinButton>("btnNope"), EOrvoError);
    EXPECT_THROW(controls.get<SkinButton>("slider"), EOrvoError) << "not a button";
    // The form's control order is the table's, which hit tests walk.
    QList<QWidget*> direct = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The search takes direct children only, so tooth15 is not in this list. The first row has to
    // be the first child, at index 0.
    EXPECT_EQ(direct.indexOf(controls.find("btnNext")), 0);
    EXPECT_EQ(controls.find("tooth15")->parentWidget(), controls.find("pnTeeth"));
}

TEST(FormBuilder, StatesHintsAndToggleSettingsAreTheDesigns)
{
    QWidget form;
    const FormControls controls = BuildForm(&form, kDesign);
    auto* next = controls.get<SkinButton>("btnNext");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->toolTip(), QString("Next on current wizard"));
    // The form is never shown, so isVisible would be false for its children whatever the table
    // says. isHidden tells an explicitly hidden control from one that merely waits for its parent.
    EXPECT_TRUE(controls.find("btnExport")->isHidden());
    EXPECT_FALSE(next->isHidden());
    auto* frontal = controls.get<SkinButton>("btnFrontal");
    EXPECT_EQ(frontal->groupIndex(), 2);
    EXPECT_TRUE(frontal->allowAllUp());
    EXPECT_EQ(frontal->tag(), 1);
    auto* tile = controls.get<ImageControl>("imgFrontal1");
    EXPECT_TRUE(tile->toolTip().isEmpty()) << "a hint that is not shown";
    // The text is not lost when showHint is false: it is kept in a dynamic property, and just the
    // tooltip stays empty.
    EXPECT_EQ(tile->property("hint").toString(), QString("Initial"));
    EXPECT_TRUE(tile->stretch());
    EXPECT_EQ(controls.find("btncolorred")->property("helpContext").toInt(), 2);
    auto* slider = controls.get<GaugeBar>("slider");
    EXPECT_EQ(slider->maximum(), 255);
    // A bar clamps its position to its range, so 255 can stand only if the maximum is at least
    // that by the time the position is set.
    EXPECT_EQ(slider->position(), 255);
    auto* edit = controls.get<QLineEdit>("edPatientName");
    EXPECT_EQ(edit->text(), QString("New Patient"));
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_TRUE(edit->font().bold());
    // The table's 0xFFA0A0A4 reads as alpha, red, green, blue: FF is opaque, then A0, A0 and A4.
    // It lands in the Base role, which a line edit uses for its background.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xA0, 0xA0, 0xA4));
    // The mask drops the vertical alignment bits, which the row does not specify.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(FormBuilder, SkinsButtonsByNameAndKeepsTaggedOnes)
{
    QWidget form;
    const FormControls controls = BuildForm(&form, kDesign);
    EXPECT_FALSE(controls.get<SkinButton>("btnNext")->picture(SkinButton::PicDisabled).isNull());
    // The row supplies no picture of its own, so a tagged button that skinning passes over ends up
    // with none.
    EXPECT_TRUE(controls.get<SkinButton>("btnFrontal")->picture(SkinButton::PicNormal).isNull()) << "tag 1";
    EXPECT_FALSE(controls.get<CheckLed>("tooth15")->pictureOn().isNull()) << "inside its panel too";

    QWidget bare;
    const FormControls unskinned = BuildForm(&bare, kDesign, {.skin = false});
    EXPECT_TRUE(unskinned.get<SkinButton>("btnNext")->picture(SkinButton::PicNormal).isNull());
}

TEST(FormBuilder, AMissingPictureRaisesTheRepositoryError)
{
    // The row leaves out its kind, so this also depends on the default kind being one that gets
    // skinned. The name looked up is the control's name without "btn", which is the text searched
    // for in the error.
    constexpr ControlRow table[] = {{.name = "btnNoSuchPicture", .rect = {0, 0, 10, 10}}};
    QWidget form;
    try {
        BuildForm(&form, table);
        FAIL() << "no error";
    } catch (const EOrvoError& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchPicture"), std::string::npos) << error.what();
    }
}

TEST(FormBuilder, ScalesRectanglesAndFontsOnceThroughScaleValue)
{
    const struct {
        WorkArea area;
        QRect next;
        int captionPixels;
    } cases[] = {
        {{0, 0, 1920, 1080}, QRect(84, 559, 47, 47), 11},
        {{0, 0, 1920, 1040}, QRect(80, 538, 45, 45), 10},  // 26/27: 80.9, 538.3, 45.3; 10.6
        {{0, 0, 1366, 728}, QRect(56, 376, 31, 31), 7},    // 0.674
    };
    for (const auto& c : cases) {
        // Packs the area into one number for the failure message: 1920 by 1040 reads 19201040.
        SCOPED_TRACE(c.area.width * 10000 + c.area.height);
        // The area must be set before BuildForm, which reads the scale while it creates the
        // controls. It is put back at the end of each pass, so the cases do not affect one
        // another.
        ScreenOf screen(c.area);
        QWidget form;
        const FormControls controls = BuildForm(&form, kDesign, {.skin = false});
        EXPECT_EQ(controls.find("btnNext")->geometry(), c.next);
        EXPECT_EQ(controls.find("lbSlideCaption")->font().pixelSize(), c.captionPixels);
        EXPECT_EQ(FormSize(178, 975), QSize(ScaleValue(178), ScaleValue(975)));
    }
    ScreenOf screen({0, 0, 1920, 1040});
    QWidget form;
    const FormControls asDesigned = BuildForm(&form, kDesign, {.scale = false, .skin = false});
    EXPECT_EQ(asDesigned.find("btnNext")->geometry(), QRect(84, 559, 47, 47)) << "a window that keeps its size";
}

TEST(FormBuilder, CustomRowsAreMadeByTheFormsOwnMaker)
{
    constexpr ControlRow table[] = {
        {.name = "imgFrontal", .kind = ControlKind::Custom, .rect = {173, 23, 233, 113}, .hint = "Vestibular"},
    };
    QWidget form;
    int made = 0;
    // The maker only creates the widget under the parent it is given. Name, hint and geometry come
    // from the builder afterwards, which is why the lookups below find a label that the lambda
    // never named.
    const FormControls controls = BuildForm(&form, table, {.custom = [&](const ControlRow& row, QWidget* parent) {
        ++made;
        EXPECT_EQ(row.name, "imgFrontal");
        return new QLabel(parent);
    }});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(controls.get<QLabel>("imgFrontal")->toolTip(), QString("Vestibular"));
    // Compared through FormSize and not with 233 by 113, so that the check holds on a display of
    // any size.
    EXPECT_EQ(controls.find("imgFrontal")->geometry().size(), FormSize(233, 113));

    QWidget other;
    EXPECT_THROW(BuildForm(&other, table), EOrvoError) << "a custom row needs a maker";
}

} // namespace
} // namespace orvo

namespace orvo {
namespace {

// Fitting works through the font's horizontal stretch. Scaling is off, so the labels keep their 40
// and 400 pixels on any display, and the same caption in the same font overflows the first but not
// the second.
TEST(FormBuilder, ACaptionWiderThanItsLabelIsNarrowedToFit)
{
    constexpr ControlRow table[] = {
        {.name = "lbNarrow", .kind = ControlKind::Label, .rect = {0, 0, 40, 16}, .caption = "Thickness",
         .font = {"Sans", 14}},
        {.name = "lbWide", .kind = ControlKind::Label, .rect = {0, 20, 400, 16}, .caption = "Thickness",
         .font = {"Sans", 14}},
    };
    QWidget form;
    const FormControls controls = BuildForm(&form, table, {.scale = false, .skin = false});
    auto* narrow = controls.get<QLabel>("lbNarrow");
    auto* wide = controls.get<QLabel>("lbWide");
    // A stretch of 0 means that none was set, which counts as the normal 100 here. Without this
    // mapping an untouched font would pass as narrowed.
    EXPECT_LT(narrow->font().stretch() == 0 ? 100 : narrow->font().stretch(), 100);
    EXPECT_EQ(wide->font().stretch() == 0 ? 100 : wide->font().stretch(), 100) << "it fits: left alone";
}

} // namespace
} // namespace orvo
