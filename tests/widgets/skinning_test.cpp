/*
 * Checks how controls get their pictures from the repository and how a form is scaled to the
 * screen. Skinning walks a form's controls, including nested ones, derives a picture name from
 * each button or picture control and loads its variants by suffix; check LEDs share one fixed set.
 * Tags, optional pictures and missing ones change what is replaced. Expected pictures are read
 * from the same repository, which lives for the whole run, so pictures added or rescaled by one
 * test remain visible to the next unless put back.
 */
#include "platform/widgets/skinning.h"

#include "image/errors.h"
#include "image/qt/qimage_convert.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QDir>
#include <QFont>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// A missing picture is recorded as a failure and yields a null image, so the caller's comparison
// can go on without touching a null pointer.
QImage repositoryQImage(const char* name)
{
    const TOrvoImage* image = RepositoryImage(name);
    EXPECT_NE(image, nullptr) << name;
    return image ? toQImage(image->IEBitmap()).convertToFormat(QImage::Format_RGBA8888) : QImage();
}

// QImage's comparison takes the pixel format into account, so both sides are brought to RGBA8888
// before they are compared.
QImage rgba(const QImage& image) { return image.convertToFormat(QImage::Format_RGBA8888); }

QImage designed(QColor color)
{
    QImage image(6, 6, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// A picture the test puts into the repository through the override folder Elemente under the
// current directory (the test's own scratch folder). It stays: the repository keeps what it has
// read, and reloads it from there.
void addOverridePicture(const QString& name, QColor color)
{
    QDir().mkpath("Elemente");
    // A failed ASSERT leaves just this helper and not the calling test, which carries on without
    // the picture.
    ASSERT_TRUE(designed(color).save("Elemente/" + name + ".png"));
}

SkinButton* button(QWidget* parent, const char* name)
{
    auto* b = new SkinButton(parent);
    b->setObjectName(name);
    return b;
}

TEST(Skinning, NameIsTheObjectNameWithoutItsPrefix)
{
    QWidget w;
    // Three characters are cut whatever they are, and the case of the rest is kept. A name shorter
    // than that, such as "ab", gives an empty name and no error.
    const std::pair<const char*, const char*> cases[] = {
        {"btnNext", "Next"}, {"btntooth15", "tooth15"}, {"imgUploadBackGround", "UploadBackGround"}, {"ab", ""}};
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        w.setObjectName(name);
        EXPECT_EQ(SkinNameOf(&w), QString(expected));
    }
}

// The plain picture fills both the normal and the mouse-down slot, while "-disabled" and "-move"
// fill two more. The "-down" picture is optional: annotation has one and next does not.
TEST(Skinning, ButtonGetsItsFourPicturesAndTheOptionalDownOnes)
{
    QWidget form;
    SkinButton* next = button(&form, "btnNext");
    SkinButton* annotation = button(&form, "btnAnnotation");
    // Marker colours go into the slots before skinning, so that a slot left alone can be told from
    // one that was cleared or replaced.
    next->setPicture(SkinButton::PicDown, designed(Qt::cyan));
    next->setPicture(SkinButton::PicDownMouseOver, designed(Qt::magenta));
    next->setStretch(true);
    UpdateForm(&form);

    EXPECT_FALSE(next->stretch());
    // The derived name is "Next" while the repository is asked for "next" here: both have to reach
    // the same picture.
    EXPECT_EQ(rgba(next->picture(SkinButton::PicNormal)), repositoryQImage("next"));
    EXPECT_EQ(rgba(next->picture(SkinButton::PicMouseDown)), repositoryQImage("next"));
    EXPECT_EQ(rgba(next->picture(SkinButton::PicDisabled)), repositoryQImage("next-disabled"));
    EXPECT_EQ(rgba(next->picture(SkinButton::PicMouseOver)), repositoryQImage("next-move"));
    EXPECT_EQ(rgba(next->picture(SkinButton::PicDown)), designed(Qt::cyan)) << "no next-down: the designed one stays";
    EXPECT_EQ(rgba(next->picture(SkinButton::PicDownMouseOver)), designed(Qt::magenta)) << "never touched";
    EXPECT_EQ(rgba(annotation->picture(SkinButton::PicDown)), repositoryQImage("annotation-down"));
}

TEST(Skinning, AnExplicitNameReplacesTheControlName)
{
    SkinButton color;
    color.setObjectName("btnColor");
    // The given name is used whole, with no prefix cut off. The object name would have led to
    // "Color" instead.
    UpdateButton(&color, "colorred");
    EXPECT_EQ(rgba(color.picture(SkinButton::PicNormal)), repositoryQImage("colorred"));
    EXPECT_EQ(rgba(color.picture(SkinButton::PicMouseOver)), repositoryQImage("colorred-move"));
}

// A tag works differently by type. On a button it protects the pictures but not the stretch
// setting; a tagged picture control is skipped before either is changed.
TEST(Skinning, TagKeepsDesignedPicturesOfButtonsAndLeavesPicturesAlone)
{
    QWidget form;
    SkinButton* view = button(&form, "btnFrontal");
    view->setTag(1);
    view->setStretch(true);
    view->setPicture(SkinButton::PicNormal, designed(Qt::red));
    auto* image = new ImageControl(&form);
    image->setObjectName("imgNoSuchPicture");
    image->setTag(1);
    image->setStretch(true);
    UpdateForm(&form);
    EXPECT_FALSE(view->stretch()) << "every button loses stretching";
    EXPECT_EQ(rgba(view->picture(SkinButton::PicNormal)), designed(Qt::red));
    EXPECT_TRUE(image->stretch()) << "a picture control with a tag is not touched at all";
    EXPECT_TRUE(image->picture().isNull());
}

TEST(Skinning, PictureControlAndLedsWhateverTheirName)
{
    QWidget form;
    auto* image = new ImageControl(&form);
    image->setObjectName("imgUploadBackGround");
    image->setStretch(true);
    auto* led = new CheckLed(&form);
    led->setObjectName("tooth15");
    // Unlike on buttons and picture controls, a tag does not hold back the LED's pictures.
    led->setTag(3);
    UpdateForm(&form);
    EXPECT_FALSE(image->stretch());
    EXPECT_EQ(rgba(image->picture()), repositoryQImage("uploadbackground"));
    EXPECT_EQ(rgba(led->pictureOn()), repositoryQImage("select-on"));
    EXPECT_EQ(rgba(led->pictureOff()), repositoryQImage("select-off"));
    EXPECT_EQ(rgba(led->pictureDisabled()), repositoryQImage("select-disabled"));
}

// The button sits two levels below the form, and the LED has no object name at all, so neither
// depth nor a missing name may stop the walk.
TEST(Skinning, ReachesNestedControlsAndChildrenOfOtherControls)
{
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* inner = new QWidget(panel);
    SkinButton* help = button(inner, "btnHelp");
    auto* led = new CheckLed(panel);
    UpdateForm(&form);
    EXPECT_EQ(rgba(help->picture(SkinButton::PicNormal)), repositoryQImage("help"));
    EXPECT_FALSE(led->pictureOn().isNull());
}

TEST(Skinning, ListFormsSkinEachItemUnderItsOwnName)
{
    QWidget form;
    SkinButton* next = button(&form, "btnNext");
    SkinButton* help = button(&form, "btnHelp");
    auto* led = new CheckLed(&form);
    // The lists name their controls directly, without a walk over the form.
    UpdateButtons(QList<SkinButton*>{next, help});
    UpdateControls(QList<QWidget*>{led});
    EXPECT_EQ(rgba(next->picture(SkinButton::PicNormal)), repositoryQImage("next"));
    EXPECT_EQ(rgba(help->picture(SkinButton::PicNormal)), repositoryQImage("help"));
    EXPECT_EQ(rgba(led->pictureOff()), repositoryQImage("select-off"));
}

// The controls are skinned in child order: btnNext, btnFakeButton, btnHelp. The second has its
// plain and disabled pictures, but the "-move" one is missing and throws. Nothing is rolled back,
// so the form stays partly skinned, and the slots filled before the failure keep their new
// pictures. The message spells the name as the control does, FakeButton, not as the file does.
TEST(Skinning, AMissingRequiredPictureStopsWithItsName)
{
    addOverridePicture("fakebutton", Qt::red);
    addOverridePicture("fakebutton-disabled", Qt::green);
    QWidget form;
    SkinButton* before = button(&form, "btnNext");
    SkinButton* fake = button(&form, "btnFakeButton");
    SkinButton* after = button(&form, "btnHelp");
    try {
        UpdateForm(&form);
        FAIL() << "no error";
    } catch (const EOrvoError& e) {
        EXPECT_STREQ(e.what(), "Internal error : missing FakeButton-move resource from repository !");
    }
    EXPECT_FALSE(before->picture(SkinButton::PicNormal).isNull()) << "skinned before the failure";
    EXPECT_EQ(rgba(fake->picture(SkinButton::PicNormal)), designed(Qt::red));
    EXPECT_EQ(rgba(fake->picture(SkinButton::PicDisabled)), designed(Qt::green));
    EXPECT_TRUE(fake->picture(SkinButton::PicMouseOver).isNull());
    EXPECT_TRUE(after->picture(SkinButton::PicNormal).isNull()) << "nothing after it is skinned";

    QImage kept = designed(Qt::blue);
    // The last argument marks the picture as optional: a missing one then returns false where the
    // button above got an exception.
    EXPECT_FALSE(LoadPicture(kept, "fakebutton-click-down", true));
    EXPECT_EQ(kept, designed(Qt::blue)) << "an optional picture that is missing leaves the picture";
}

// The factor is 1366 / 1920 = 0.7115, and results go to the nearest integer, whereas BuildForm's
// scaling cuts them off. Both widths are passed in, so the result does not depend on the display.
TEST(Skinning, FormsScaleByTheWidthRatioWithRounding)
{
    QWidget form;
    form.resize(178, 975);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    form.setFont(font);
    auto* panel = new QWidget(&form);
    panel->setGeometry(10, 20, 101, 33);
    SkinButton* next = button(panel, "btnNext");
    next->setGeometry(84, 559, 47, 47);
    QFont own = font;
    own.setPixelSize(19);
    // A font of its own, so that the button's 19 must be scaled by itself: 19 * 0.7115 = 13.5. The
    // form's 11 becomes 8 separately, and neither may be scaled twice.
    next->setFont(own);

    ScaleFormBy(&form, 1366, 1920);
    EXPECT_EQ(form.size(), QSize(127, 694)); // 126.64, 693.7
    EXPECT_EQ(panel->geometry(), QRect(7, 14, 72, 23)); // 7.1, 14.2, 71.9, 23.5 → 23 (half to even is not used: 23.48)
    EXPECT_EQ(next->geometry(), QRect(60, 398, 33, 33)); // 59.8, 397.7, 33.4
    EXPECT_EQ(form.font().pixelSize(), 8); // 7.8
    EXPECT_EQ(next->font().pixelSize(), 14); // 13.5 rounds up
}

TEST(Skinning, SkinFormLeavesTheDesignAloneOnADesignWideScreen)
{
    // SkinForm takes its scale from the real work area, so the unchanged sizes expected below hold
    // only at the design width.
    if (WorkAreaWidth != DesignWidth)
        GTEST_SKIP() << "the display is not 1920 wide";
    QWidget form;
    form.resize(178, 975);
    SkinButton* next = button(&form, "btnNext");
    next->setGeometry(84, 559, 47, 47);
    SkinForm(&form);
    EXPECT_EQ(form.size(), QSize(178, 975));
    EXPECT_EQ(next->geometry(), QRect(84, 559, 47, 47));
    EXPECT_FALSE(next->picture(SkinButton::PicNormal).isNull());
}

TEST(Skinning, RescallReloadsEveryCachedPictureAtTheNewScale)
{
    const WorkArea saved{WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight};
    // This pointer is used again after both reloads, so rescaling has to replace the bitmap inside
    // the cached image and leave the image object where it is.
    const TOrvoImage* next = RepositoryImage("next");
    ASSERT_NE(next, nullptr);
    const int width = next->IEBitmap().width();
    // The stream holds the picture as stored, before scaling. Its width is the base for the
    // expected value, since the cached bitmap may already be scaled to the current display.
    const std::vector<std::uint8_t> png = TOrvoImageProvider::Instance().OpenImageStream("next");
    const int stored = QImage::fromData(png.data(), int(png.size())).width();
    SetupAreaBox(WorkArea{0, 0, 1440, 810}); // scale 0.75
    RescallImageList();
    const int scaled = next->IEBitmap().width();
    // The scaled width has been read by now. The old area is restored before the second reload, so
    // that the repository shared with later tests returns to its former size.
    SetupAreaBox(saved);
    RescallImageList();
    EXPECT_EQ(scaled, ScaleProduct(stored, 0.75));
    EXPECT_EQ(next->IEBitmap().width(), width);
}

} // namespace
} // namespace orvo
