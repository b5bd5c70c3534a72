// The patient page's name rules: tooth numbers and LEDs from component names, the view and
// contour LEDs.
#include "dialogs/new_patient_rules.h"

#include <gtest/gtest.h>

using namespace orvo;

// The prefix "tooth" has five letters, so the digits start at the sixth character: "tooth15"
// leaves "15" and gives 15. "Tooth13" shows the prefix's case does not matter, while "tooth" with
// nothing left and "toothX1" give no number at all, not 0.
TEST(NewPatientNames, ToothNumberFromTheLedsNameFromItsSixthCharacter)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"tooth15", 15}, {"tooth11", 11}, {"tooth45", 45}, {"Tooth13", 13}, {"tooth", std::nullopt},
        {"toothX1", std::nullopt}, {"chkProfile", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToothNumberOfLed(QString::fromLatin1(c.name)), c.number);
    }
    EXPECT_EQ(ToothLedName(23), QStringLiteral("tooth23"));
}

TEST(NewPatientNames, ButtonNamesTheLedFromItsFourthCharacter)
{
    // Dropping the three letters of "btn" leaves the LED's name.
    EXPECT_EQ(LedNameOfButton(QStringLiteral("btntooth15")), QStringLiteral("tooth15"));
    // The three buttons spelled with a capital T name their LEDs all the same.
    const QString led = LedNameOfButton(QStringLiteral("btnTooth13"));
    // Compared without regard to case, because the capital T may survive the cut; what matters is
    // that the result still leads to tooth 13.
    EXPECT_EQ(led.compare(QStringLiteral("tooth13"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(ToothNumberOfLed(led), 13);
}

TEST(NewPatientNames, ViewAndContourLeds)
{
    struct ViewCase {
        const char* name;
        std::optional<TOrvoViewType> view;
    };
    const ViewCase views[] = {{"chkVestibular", vtVestibular}, {"chkOcclusal", vtOcclusar}, {"chkProfile", vtProfile},
                              {"chk12Hour", vt12Hour},         {"chkInitial", std::nullopt}, {"tooth11", std::nullopt}};
    for (const ViewCase& c : views) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ViewOfLed(QString::fromLatin1(c.name)), c.view);
        // The way back is checked only for names that have a view, since an empty optional must
        // not be dereferenced.
        if (c.view) {
            EXPECT_STREQ(LedNameOfView(*c.view), c.name);
        }
    }
    struct ContourCase {
        const char* name;
        std::optional<TOrvoContourType> contour;
    };
    // The LED names and the enumerators are spelled differently: "chkProstethic" belongs to
    // ctProsthetic. A view's LED has no contour.
    const ContourCase contours[] = {{"chkInitial", ctInitial},
                                    {"chkOrtodontic", ctOrdtodontic},
                                    {"chkProstethic", ctProsthetic},
                                    {"chkVestibular", std::nullopt}};
    for (const ContourCase& c : contours) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContourOfLed(QString::fromLatin1(c.name)), c.contour);
    }
}
