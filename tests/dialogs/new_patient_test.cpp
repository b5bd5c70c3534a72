// The patient page on the real main window: a new project opens unticked with the name
// selected, the chart answers real clicks at its designed positions, every click and keystroke
// goes into the project, StartToolBar shows the vestibular view's teeth, the hidden contour LEDs
// never appear.
#include "pages_fixture.h"

#include "dialogs/new_patient_rules.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <X11/keysym.h>

namespace orvo::testing {
namespace {

constexpr int kUpperRow[] = {15, 14, 13, 12, 11, 21, 22, 23, 24, 25};
constexpr int kLowerRow[] = {45, 44, 43, 42, 41, 31, 32, 33, 34, 35};
// The designed left edges of the LEDs, the same for both rows, and the rows' tops.
constexpr int kLedLeft[] = {292, 329, 366, 404, 441, 478, 516, 553, 590, 628};
constexpr int kUpperLedTop = 295;
constexpr int kLowerLedTop = 330;
// The designed top-left corners of the lower row's picture buttons.
constexpr QPoint kLowerButtons[] = {{285, 366}, {322, 364}, {360, 362}, {397, 365}, {435, 365},
                                    {472, 365}, {510, 365}, {547, 362}, {585, 364}, {623, 366}};

class NewPatientPage : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        newProject();
        newPatient->StartToolBar();
        ASSERT_TRUE(waitUntil([&] { return newPatient->isVisible(); }));
    }
    CheckLed* led(int tooth) const { return newPatient->Controls().get<CheckLed>(ToothLedName(tooth).toStdString()); }
    // Whether tooth n is enabled in every view (true) or in none (false); fails otherwise.
    bool toothInEveryView(int n)
    {
        int enabled = 0;
        for (TOrvoViewType v : kAllViewTypes)
            enabled += views().Views(v)->GetTeethByIndex(n)->Enabled() ? 1 : 0;
        EXPECT_TRUE(enabled == 0 || enabled == kViewTypeCount) << "tooth " << n << " in " << enabled << " views";
        return enabled == kViewTypeCount;
    }
};

TEST_F(NewPatientPage, ANewProjectOpensUntickedWithTheNameSelectedAndTypingReplacesIt)
{
    EXPECT_EQ(newPatient->parentWidget(), main.get());
    const QPoint offCentre = newPatient->geometry().center() - main->rect().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the main window";
    EXPECT_EQ(newPatient->size(), QSize(ScaleValue(970), ScaleValue(620)));
    for (int n : kToothNumbers)
        EXPECT_FALSE(led(n)->value()) << n;
    for (CheckLed* view : {newPatient->chkVestibular, newPatient->chkOcclusal, newPatient->chkProfile, newPatient->chk12Hour})
        EXPECT_FALSE(view->value()) << view->objectName().toStdString();
    EXPECT_EQ(newPatient->edPatientName->text(), QStringLiteral("New Patient"));
    EXPECT_EQ(newPatient->edPatientName->selectedText(), QStringLiteral("New Patient"));
    EXPECT_EQ(main->focusWidget(), newPatient->edPatientName) << "typing goes to the name";

    QStringList seen;
    QObject::connect(newPatient->edPatientName, &QLineEdit::textChanged, [&] { seen << views().PatientName(); });
    QTest::keyClicks(newPatient->edPatientName, QStringLiteral("Ana"));
    EXPECT_EQ(seen, (QStringList{"A", "An", "Ana"})) << "the name follows every keystroke";
    EXPECT_EQ(views().PatientName(), QStringLiteral("Ana"));
    QTest::keyClick(newPatient->edPatientName, Qt::Key_Backspace);
    EXPECT_EQ(views().PatientName(), QStringLiteral("An"));
}

// New is clicked on the tool bar, another window that has the keyboard then: keys typed
// right after it go to the name all the same.
TEST_F(NewPatientPage, OpenedFromAnotherWindowItTakesTheKeyboardForTheName)
{
    newPatient->hide();
    QWidget toolBar(main.get(), Qt::Tool | Qt::FramelessWindowHint);
    toolBar.setGeometry(main->geometry().left() + 100, main->geometry().top() + 50, 170, 400);
    ASSERT_TRUE(showAndWait(&toolBar));
    toolBar.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return toolBar.isActiveWindow(); }, 10000));

    newPatient->StartToolBar();
    ASSERT_TRUE(waitUntil([&] { return main->isActiveWindow(); }, 10000)) << "the page's window takes the keyboard";
    for (unsigned long key : {XK_e, XK_v, XK_a})
        tapKey(key, key == XK_e);
    EXPECT_TRUE(waitUntil([&] { return views().PatientName() == QStringLiteral("Eva"); }, 10000))
        << views().PatientName().toStdString();
}

TEST_F(NewPatientPage, TheTooth13PictureTicksItsLedAndTheToothInEveryView)
{
    auto* button = newPatient->Controls().get<SkinButton>("btnTooth13");
    realClick(middleOf(button));
    EXPECT_TRUE(led(13)->value());
    EXPECT_TRUE(toothInEveryView(13));
    for (int n : kToothNumbers) {
        if (n != 13) {
            EXPECT_FALSE(toothInEveryView(n)) << n;
        }
    }

    realClick(middleOf(button));
    EXPECT_FALSE(led(13)->value());
    EXPECT_FALSE(toothInEveryView(13));
}

TEST_F(NewPatientPage, RealClicksAtTheChartsDesignedPositionsReachTheirTeeth)
{
    // The upper row's LEDs, clicked a little inside their designed corner.
    for (std::size_t i = 0; i < std::size(kUpperRow); ++i) {
        SCOPED_TRACE(kUpperRow[i]);
        realClick(designPoint(newPatient.get(), kLedLeft[i] + 8, kUpperLedTop + 10));
        EXPECT_TRUE(led(kUpperRow[i])->value());
        EXPECT_TRUE(toothInEveryView(kUpperRow[i]));
    }
    // The lower row's pictures, clicked in the middle of their designed place.
    for (std::size_t i = 0; i < std::size(kLowerRow); ++i) {
        SCOPED_TRACE(kLowerRow[i]);
        realClick(designPoint(newPatient.get(), kLowerButtons[i].x() + 12, kLowerButtons[i].y() + 18));
        EXPECT_TRUE(led(kLowerRow[i])->value());
        EXPECT_TRUE(toothInEveryView(kLowerRow[i]));
    }
    // The lower row's LEDs untick them again, one by one.
    for (std::size_t i = 0; i < std::size(kLowerRow); ++i) {
        SCOPED_TRACE(kLowerRow[i]);
        realClick(designPoint(newPatient.get(), kLedLeft[i] + 8, kLowerLedTop + 10));
        EXPECT_FALSE(led(kLowerRow[i])->value());
        EXPECT_FALSE(toothInEveryView(kLowerRow[i]));
    }
    // And the view LEDs at theirs.
    realClick(designPoint(newPatient.get(), 736 + 8, 279 + 10));
    EXPECT_TRUE(views().Views(vtProfile)->Enabled());
    EXPECT_FALSE(views().Views(vtVestibular)->Enabled());
}

// The number of every tooth stands over its column of the chart (above the upper row's picture,
// below the lower row's), as black text on the page, where it covers neither LED nor picture.
TEST_F(NewPatientPage, EveryToothShowsItsFdiNumberBesideItsColumn)
{
    const QImage page = newPatient->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int n : kToothNumbers) {
        SCOPED_TRACE(n);
        auto* number = newPatient->Controls().get<QLabel>(QStringLiteral("lbTooth%1").arg(n).toStdString());
        auto* button = newPatient->Controls().get<SkinButton>(QStringLiteral("btntooth%1").arg(n).toStdString());
        ASSERT_TRUE(number->isVisible());
        EXPECT_EQ(number->text(), QString::number(n));
        const QRect at = number->geometry();
        EXPECT_LE(std::abs(at.center().x() - led(n)->geometry().center().x()), 2) << "centred on its LED";
        EXPECT_FALSE(at.intersects(led(n)->geometry()));
        EXPECT_FALSE(at.intersects(button->geometry()));
        const bool upper = std::find(std::begin(kUpperRow), std::end(kUpperRow), n) != std::end(kUpperRow);
        if (upper)
            EXPECT_LT(at.bottom(), button->geometry().top()) << "above the picture";
        else
            EXPECT_GT(at.top(), button->geometry().bottom()) << "below the picture";
        int dark = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 80;
        EXPECT_GT(dark, 10) << "the number is drawn";
    }
}

TEST_F(NewPatientPage, CaptionsReadAsWritten)
{
    EXPECT_EQ(newPatient->Controls().get<QLabel>("Label5")->text(),
              QStringLiteral("Tick the box next to the tooth you want to design *"));
    EXPECT_EQ(newPatient->Controls().get<QLabel>("Label4")->text(), QStringLiteral("Patient name and surname *"));
}

TEST_F(NewPatientPage, StartToolBarShowsTheVestibularViewsTeethOnly)
{
    views().Views(vtOcclusar)->GetTeethByIndex(21)->SetEnabled(true);
    views().Views(vtVestibular)->GetTeethByIndex(22)->SetEnabled(true);
    views().Views(vtProfile)->SetEnabled(true);
    newPatient->hide();
    newPatient->StartToolBar();
    EXPECT_FALSE(led(21)->value()) << "enabled in another view only";
    EXPECT_TRUE(led(22)->value());
    EXPECT_TRUE(newPatient->chkProfile->value());
    EXPECT_FALSE(newPatient->chkOcclusal->value());
}

TEST_F(NewPatientPage, AViewTickedAgainEnablesAllFiveContoursAgain)
{
    TOrvoCustomView* vestibular = views().Views(vtVestibular);
    realClick(middleOf(newPatient->chkVestibular));
    ASSERT_TRUE(vestibular->Enabled());
    newPatient->chkInitial->click(); // on: every view's initial contour
    newPatient->chkInitial->click(); // off again
    EXPECT_FALSE(vestibular->Contours(ctInitial)->OwnEnabled());
    EXPECT_FALSE(views().Views(vt12Hour)->Contours(ctInitial)->OwnEnabled());

    realClick(middleOf(newPatient->chkVestibular));
    EXPECT_FALSE(vestibular->Enabled());
    realClick(middleOf(newPatient->chkVestibular));
    EXPECT_TRUE(vestibular->Enabled());
    for (TOrvoContourType c : kAllContourTypes)
        EXPECT_TRUE(vestibular->Contours(c)->Enabled()) << ContourTypeName(c);
    EXPECT_FALSE(views().Views(vt12Hour)->Contours(ctInitial)->OwnEnabled()) << "other views keep theirs";
}

TEST_F(NewPatientPage, TheContourLedsAndTheirCaptionsNeverAppear)
{
    for (const char* name : {"chkInitial", "chkOrtodontic", "chkProstethic", "Label7", "Label12", "Label13", "Label14",
                             "Bevel4"})
        EXPECT_FALSE(newPatient->FindComponent(QString::fromLatin1(name))->isVisible()) << name;
    // The view LEDs show their hints.
    EXPECT_EQ(newPatient->chkVestibular->toolTip(), QStringLiteral("Vestibular View"));
    EXPECT_EQ(newPatient->chk12Hour->toolTip(), QStringLiteral("12 o'clock View"));
}

TEST_F(NewPatientPage, GoingOnAndBackKeepsTheTicksSinceTheyAreReadFromTheProject)
{
    realClick(middleOf(led(11)));
    realClick(middleOf(newPatient->chkOcclusal));
    newPatient->close();
    EXPECT_FALSE(newPatient->isVisible());
    led(11)->setValue(false); // whatever the controls show, the project decides
    newPatient->StartToolBar();
    EXPECT_TRUE(led(11)->value());
    EXPECT_TRUE(newPatient->chkOcclusal->value());
    EXPECT_EQ(newPatient->edPatientName->selectedText(), QStringLiteral("New Patient"));
}

} // namespace
} // namespace orvo::testing
