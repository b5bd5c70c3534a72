// The wizard of the real tool bar over the real main window: every row of the Next and Back
// tables from a state reached in a project built here, and the edge cases of the view buttons.
#include "workflow_fixture.h"

#include "app/main_window_picker_host.h"
#include "dialogs/tooth_selection.h"
#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "platform/widgets/skin_button.h"
#include "platform/widgets/skinning.h"
#include "workplace/wizard_rules.h"

#include <QTest>

namespace orvo::testing {
namespace {

using wizard_rules::WizardState;

// The state is read afresh through the tool bar on each call, so a test sees the effect of the
// last click. The test framework makes a new window, tool bar and set of pages for every test, and
// nothing carries over between them.
class Wizard : public WorkflowTest {
protected:
    WizardState state() const { return toolBar->CurrentWizardState(); }
};

// One project is walked through the table, so most blocks start from the state the block before
// left behind; moving or removing a block changes what the next one tests.
TEST_F(Wizard, NextFromEveryState)
{
    buildProject();
    SCOPED_TRACE("library");
    // The flag alone makes the library count as open. Next calls CloseLibrary, which clears it
    // again, so the state read afterwards is that of the view buttons.
    pages.library = true;
    toolBar->btnNextClick();
    EXPECT_EQ(pages.calls, QStringList{"CloseLibrary"});
    EXPECT_EQ(state(), WizardState::NoView);

    SCOPED_TRACE("patient page");
    // The record is emptied before each click, so the comparison below sees the calls of that
    // click alone and in their order.
    pages.calls.clear();
    pages.patient = true;
    toolBar->btnNextClick();
    EXPECT_EQ(pages.calls, (QStringList{"ClosePatientPage", "StartPhotoPage"}));
    EXPECT_EQ(state(), WizardState::PhotoPage);
    EXPECT_TRUE(toolBar->btnBack->isEnabled());

    SCOPED_TRACE("photo page");
    // The photo page is still open here: StartPhotoPage set its flag in the step before.
    pages.calls.clear();
    toolBar->btnNextClick();
    EXPECT_EQ(pages.calls, QStringList{"ClosePhotoPage"});
    EXPECT_TRUE(views()->IsLoaded());
    EXPECT_EQ(state(), WizardState::Calibration);
    EXPECT_EQ(toolBar->CurrentView(), view(vtVestibular));
    EXPECT_TRUE(toolBar->btnNext->isEnabled());
    EXPECT_TRUE(toolBar->btnBack->isEnabled());

    SCOPED_TRACE("calibration with a selection on a drawing");
    // Only tooth 11 gets a box. With 21 enabled but not calibrated the view is incomplete, which
    // is why Next ends up disabled in the overlay.
    calibrate(11, QRect(10, 20, 30, 40));
    EXPECT_EQ(state(), WizardState::Overlay);
    EXPECT_TRUE(view(vtVestibular)->GetTeethByIndex(11)->Active());
    EXPECT_FALSE(toolBar->btnNext->isEnabled()) << "tooth 21 is not calibrated yet";

    SCOPED_TRACE("overlay");
    // Switched on by hand, for the step before left it off; otherwise the check below would pass
    // without the click doing anything.
    toolBar->btnNext->setEnabled(true);
    toolBar->btnNextClick();
    EXPECT_EQ(state(), WizardState::Overlay);
    EXPECT_FALSE(toolBar->btnNext->isEnabled());
    EXPECT_EQ(view(vtVestibular)->ImageLayerIndex(), 1) << "rebuilt with the photo";
    EXPECT_TRUE(toolBar->btnBack->isEnabled());
    EXPECT_TRUE(dialogs.asked().empty());
}

// Each case takes away what the row before it needs, so that the next row down decides. All cases
// share one project and one view, and the loop puts that view back before arranging the next case.
TEST_F(Wizard, NextInCalibrationTriesItsRowsTopToBottom)
{
    buildProject();
    leavePhotoPage();
    TOrvoCustomView* v = view(vtVestibular);
    const struct {
        const char* name;
        std::function<void()> arrange;
        int firstLayerOwner; // what layer 1 is afterwards: 0 nothing, 1 photo, 2 axes, 3 a tooth
        bool message;
    } cases[] = {
        {"every enabled tooth calibrated (none enabled)",
         [&] {
             // With no tooth enabled there is none left uncalibrated, so the view counts as
             // complete and is finalised with the photo in layer 1.
             for (int t : {11, 21})
                 v->GetTeethByIndex(t)->SetEnabled(false);
         },
         1, false},
        {"a selection as wide as the layer is not applied; the photo is shown: finalised",
         [&] {
             // The selection is 300 pixels wide, exactly the width of the picture. A tooth is
             // current as well, so only the width keeps the selection from being cut out.
             toolBar->SetCurrentTooth(11);
             surface()->setSelection(QRect(0, 10, kPictureWidth, 50));
         },
         1, false},
        {"axes only",
         [&] {
             // The final contour and the lines are already off in a new project, so turning these
             // two off leaves no contour active, and the axes take layer 1.
             for (TOrvoContourType c : {ctImage, ctInitial})
                 v->Contours(c)->SetActive(false);
         },
         2, false},
        {"a drawing, no selection, no photo: nothing to do",
         [&] { v->Contours(ctImage)->SetActive(false); }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the arrangement of the case before. Left disabled, the teeth of the first case
        // would let every later case stop at the first row.
        for (int t : {11, 21})
            v->GetTeethByIndex(t)->SetEnabled(true);
        for (TOrvoContourType ct : {ctImage, ctInitial})
            v->Contours(ct)->SetActive(true);
        dialogs.clear();
        // The cases without a message end in the overlay, so the overlay is left before the view
        // is chosen again.
        toolBar->SetTransparentForm(false); // back to set-up mode: the calibration of the view
        toolBar->SetCurrentView(v);
        c.arrange();
        // Every case ends with Next disabled, so it is enabled here to show that the click itself
        // switches it off.
        toolBar->btnNext->setEnabled(true);
        toolBar->btnNextClick();
        EXPECT_FALSE(toolBar->btnNext->isEnabled());
        EXPECT_TRUE(toolBar->btnBack->isEnabled());
        // Matters most in the second case, where both a tooth and a selection were there to be
        // applied.
        EXPECT_FALSE(v->GetTeethByIndex(11)->Active());
        // Nothing is built in this case: the calibration stays, and the layer checks after the
        // branch do not apply.
        if (c.message) {
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.asked()[0].message.text, "Please select at least one tooth !");
            EXPECT_EQ(dialogs.asked()[0].message.caption, "Information");
            EXPECT_EQ(state(), WizardState::Calibration) << "unchanged";
            continue;
        }
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(state(), WizardState::Overlay);
        ASSERT_EQ(surface()->layerCount(), 2);
        // The photo is asked first, then the axes. In the axes case the photo does not hold index
        // 1, so the result is 2.
        EXPECT_EQ(v->ImageLayerIndex() == 1 ? 1 : v->AxesLayerIndex() == 1 ? 2 : 0, c.firstLayerOwner);
    }
}

// The photo page was not left here, so the project is not loaded and Next has no view to go into.
// Once it is loaded, the same state leads into the first enabled view instead.
TEST_F(Wizard, NextInNoViewReportsAndDisablesNext)
{
    buildProject();
    toolBar->btnNext->setEnabled(true);
    toolBar->btnNextClick();
    ASSERT_EQ(dialogs.messageTexts(), QStringList{"Please select at least one tooth !"});
    EXPECT_EQ(dialogs.asked()[0].message.owner, main.get());
    EXPECT_FALSE(toolBar->btnNext->isEnabled());
    EXPECT_EQ(state(), WizardState::NoView);
}

// The blocks build on one another as in the test for Next, but pages opened by Back have to be
// closed by hand where the next block needs them shut.
TEST_F(Wizard, BackFromEveryState)
{
    buildProject();
    SCOPED_TRACE("no view, project not loaded: nothing");
    toolBar->btnBackClick();
    EXPECT_TRUE(pages.calls.isEmpty());
    EXPECT_EQ(state(), WizardState::NoView);

    SCOPED_TRACE("patient page");
    // There is no page before the patient page, so Back only closes it and starts nothing. With
    // the project not yet loaded Back then has nowhere to go and is disabled.
    pages.patient = true;
    toolBar->btnBackClick();
    EXPECT_EQ(pages.calls, QStringList{"ClosePatientPage"});
    EXPECT_FALSE(toolBar->btnBack->isEnabled()) << "the project is not loaded";
    EXPECT_TRUE(toolBar->btnNext->isEnabled());

    SCOPED_TRACE("photo page");
    pages.calls.clear();
    pages.photo = true;
    toolBar->btnBackClick();
    EXPECT_EQ(pages.calls, (QStringList{"ClosePhotoPage", "StartPatientPage"}));
    EXPECT_EQ(state(), WizardState::PatientPage);
    // Back opened the patient page. Its flag is cleared so that the photo page is the only one
    // open when leavePhotoPage presses Next.
    pages.patient = false;

    SCOPED_TRACE("overlay");
    leavePhotoPage();
    calibrate(11, QRect(10, 20, 30, 40));
    ASSERT_EQ(state(), WizardState::Overlay);
    toolBar->btnBackClick();
    EXPECT_EQ(state(), WizardState::Calibration);
    EXPECT_EQ(toolBar->CurrentView(), view(vtVestibular)) << "the same view";
    EXPECT_EQ(surface()->layerCount(), 2) << "the calibration layer";
    EXPECT_NE(toolBar->Work().CurrentLayer(), nullptr);

    SCOPED_TRACE("calibration");
    // The second Back leaves the view itself: the calibration layer goes, and of the two layers
    // one remains.
    toolBar->btnBackClick();
    EXPECT_EQ(state(), WizardState::NoView);
    EXPECT_EQ(surface()->layerCount(), 1);

    SCOPED_TRACE("no view, project loaded");
    pages.calls.clear();
    toolBar->btnBackClick();
    // Both pages are closed although neither was open; the recording pages note every call,
    // whether or not the flag was set.
    EXPECT_EQ(pages.calls, (QStringList{"ClosePatientPage", "ClosePhotoPage", "StartPhotoPage"}));
    EXPECT_EQ(main->BackImage(), "workForm");
    EXPECT_EQ(state(), WizardState::PhotoPage);
    EXPECT_TRUE(toolBar->btnNext->isEnabled());

    SCOPED_TRACE("library");
    // StartPhotoPage left this flag set. It is cleared so that the library is the only thing open.
    pages.photo = false;
    pages.library = true;
    pages.calls.clear();
    toolBar->btnBackClick();
    EXPECT_EQ(pages.calls, QStringList{"CloseLibrary"});
    // Back from the library goes straight into a view's calibration, whereas Next from the library
    // stops at the view buttons.
    EXPECT_EQ(state(), WizardState::Calibration);
    EXPECT_EQ(toolBar->CurrentView(), view(vtVestibular));
}

// Leaves the calibration of each view in turn and checks that Next leads on from the view buttons,
// to the vestibular view even when the occlusal one was left.
TEST_F(Wizard, BackFromAViewsCalibrationLeavesNextToGoOnWith)
{
    buildProject();
    leavePhotoPage();
    for (TOrvoViewType left : {vtVestibular, vtOcclusar}) {
        SCOPED_TRACE(int(left));
        // The first round finds the vestibular view open already. In the second, Back must come
        // first, because while a view is open the occlusal button toggles a contour and does not
        // choose a view.
        if (toolBar->CurrentView() != view(left)) {
            toolBar->btnBackClick();
            toolBar->btnOcclusal->click();
        }
        ASSERT_EQ(toolBar->CurrentView(), view(left));
        toolBar->btnBackClick();
        ASSERT_EQ(state(), WizardState::NoView);
        EXPECT_TRUE(toolBar->btnNext->isEnabled()) << "not only the view buttons lead on";
        EXPECT_TRUE(toolBar->btnBack->isEnabled()) << "the photo page";
        toolBar->btnNextClick();
        EXPECT_TRUE(dialogs.asked().empty()) << dialogs.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(state(), WizardState::Calibration);
        EXPECT_EQ(toolBar->CurrentView(), view(vtVestibular)) << "the first chosen view, as after the photo page";
        EXPECT_TRUE(toolBar->btnNext->isEnabled());
        EXPECT_EQ(surface()->layerCount(), 2) << "the calibration layer";
    }

    // The library closed with Next lands on the view buttons too; Next goes on from there.
    toolBar->StartWorkLayout(); // as opening the library does
    pages.library = true;
    toolBar->btnNextClick();
    ASSERT_EQ(state(), WizardState::NoView);
    EXPECT_TRUE(toolBar->btnNext->isEnabled());

    // Before the pages were gone through there is nothing to go into: the message, as before.
    views()->SetIsLoaded(false);
    toolBar->SetCurrentView(nullptr);
    EXPECT_FALSE(toolBar->btnNext->isEnabled());
}

// The same lack of a drawing is met by two ways in, the view button and Next from the photo page.
// It is then lifted in two ways: by loading a drawing, and by having no tooth enabled.
TEST_F(Wizard, AViewWithAPhotoButNoDrawingSendsTheUserToThePhotoPage)
{
    buildProject();
    TOrvoCustomView* v = view(vtOcclusar);
    // Kept so that the drawing can be put back later in the test.
    const Bitmap drawing = v->Contours(ctInitial)->IniBitmap();
    // Both outlines are emptied. The lines keep their picture, and the message still comes, so
    // they do not count as a drawing to cut teeth from.
    for (TOrvoContourType c : {ctInitial, ctProsthetic})
        v->Contours(c)->SetIEBitmap(Bitmap());
    const QString told = "The Occlusal View has no drawing to cut the teeth from. Load a drawing for it on this page, or go "
                         "Back and untick the view in the new patient form.";
    // The fixture makes no pickers. They are created here to check that the tooth picker stays
    // hidden while there is nothing to cut from.
    CreatePickers(*main, *toolBar, *toolBar);
    auto* picker = main->findChild<TfmToothSelection*>();
    ASSERT_NE(picker, nullptr);

    SCOPED_TRACE("chosen with its view button");
    toolBar->btnOcclusal->click();
    ASSERT_EQ(dialogs.messageTexts(), QStringList{told});
    EXPECT_EQ(dialogs.asked()[0].message.caption, "Information");
    EXPECT_EQ(dialogs.asked()[0].message.owner, main.get());
    EXPECT_EQ(state(), WizardState::PhotoPage);
    EXPECT_TRUE(pages.calls.contains("StartPhotoPage"));
    EXPECT_EQ(toolBar->CurrentView(), nullptr) << "no empty calibration behind the page";
    EXPECT_EQ(surface()->layerCount(), 1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(toolBar->btnNext->isEnabled());
    EXPECT_TRUE(toolBar->btnBack->isEnabled());

    SCOPED_TRACE("the first chosen view after the photo page");
    dialogs.clear();
    // With the vestibular view off, the occlusal one is the first enabled view, so Next closes the
    // photo page, meets the missing drawing and ends on the photo page again.
    view(vtVestibular)->SetEnabled(false);
    toolBar->btnNextClick();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{told}) << "told again while the drawing is missing";
    EXPECT_EQ(state(), WizardState::PhotoPage);

    SCOPED_TRACE("the drawing loaded on the photo page");
    dialogs.clear();
    // One outline is enough: the final contour stays empty, and the view still opens.
    v->Contours(ctInitial)->SetIEBitmap(drawing);
    v->Contours(ctInitial)->SetActive(true);
    toolBar->btnNextClick();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(state(), WizardState::Calibration);
    EXPECT_EQ(toolBar->CurrentView(), v);
    EXPECT_TRUE(picker->isVisible()) << "the teeth can be picked and cut out now";

    SCOPED_TRACE("no tooth chosen: the photo alone is all the view is for");
    // Leaves the view first, so that the occlusal button chooses a view again and does not toggle
    // a contour.
    toolBar->btnBackClick();
    dialogs.clear();
    // The final contour is still empty, so the view has no drawing once more. Compared with the
    // first block, the disabled teeth are what lets it open.
    v->Contours(ctInitial)->SetIEBitmap(Bitmap());
    for (int tooth : {11, 21})
        v->GetTeethByIndex(tooth)->SetEnabled(false);
    toolBar->btnOcclusal->click();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(toolBar->CurrentView(), v);
}

TEST_F(Wizard, TheFirstEnabledViewIsChosenVestibularOcclusalProfileTwelveOClock)
{
    buildProject();
    // The lists are deliberately not in order of preference: twelve o'clock, occlusal, vestibular
    // still gives vestibular, so the position in the list has no influence.
    const struct {
        std::vector<TOrvoViewType> enabled;
        TOrvoViewType chosen;
    } cases[] = {
        {{vtProfile}, vtProfile},
        {{vtProfile, vtOcclusar}, vtOcclusar},
        {{vt12Hour, vtProfile}, vtProfile},
        {{vt12Hour, vtOcclusar, vtVestibular}, vtVestibular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.chosen));
        toolBar->SetCurrentView(nullptr);
        // Every view type is set, on or off, so that no view enabled for an earlier case is left
        // to be chosen.
        for (TOrvoViewType t : kAllViewTypes)
            view(t)->SetEnabledSilently(std::find(c.enabled.begin(), c.enabled.end(), t) != c.enabled.end());
        leavePhotoPage();
        EXPECT_EQ(toolBar->CurrentView(), view(c.chosen));
    }
}

// The four buttons have two roles. Without a view they choose one; with a view open the same
// buttons switch its photo and contours, and their hints, groups and pressed state change with the
// role.
TEST_F(Wizard, TheViewButtonsSelectViewsThenToggleContoursWithTheirHints)
{
    buildProject();
    EXPECT_EQ(toolBar->btnFrontal->toolTip(), "Vestibular View");
    EXPECT_EQ(toolBar->btnProfile->toolTip(), "Profile View");
    EXPECT_EQ(toolBar->btnOcclusal->toolTip(), "Occlusal View");
    EXPECT_EQ(toolBar->btn12Hour->toolTip(), "12 o'clock View");
    EXPECT_TRUE(toolBar->btnFrontal->isEnabled()) << "the vestibular photo is there";
    EXPECT_FALSE(toolBar->btnProfile->isEnabled()) << "no profile photo";

    toolBar->btnOcclusal->click();
    ASSERT_EQ(toolBar->CurrentView(), view(vtOcclusar));
    EXPECT_EQ(toolBar->btnFrontal->toolTip(), "Image");
    EXPECT_EQ(toolBar->btnProfile->toolTip(), "Initial Contour");
    EXPECT_EQ(toolBar->btnOcclusal->toolTip(), "Orthodontics Contour");
    EXPECT_EQ(toolBar->btn12Hour->toolTip(), "Final Contour");
    // Each button has a group of its own, so several can be down at once, as the photo and the
    // initial contour are below.
    EXPECT_EQ(toolBar->btnFrontal->groupIndex(), 2);
    EXPECT_EQ(toolBar->btnOcclusal->groupIndex(), 3);
    EXPECT_EQ(toolBar->btnProfile->groupIndex(), 4);
    EXPECT_EQ(toolBar->btn12Hour->groupIndex(), 5);
    // The pressed state follows the active contours: buildProject turns on the photo and the
    // initial contour and leaves the final contour off.
    EXPECT_TRUE(toolBar->btnFrontal->isDown());
    EXPECT_TRUE(toolBar->btnProfile->isDown());
    EXPECT_FALSE(toolBar->btn12Hour->isDown());
    EXPECT_FALSE(toolBar->btnOcclusal->isEnabled()) << "no orthodontic drawing";

    // A toggle switches its contour and the calibration picture follows.
    const Bitmap before = surface()->layer(1).bitmap;
    toolBar->btn12Hour->click();
    EXPECT_TRUE(view(vtOcclusar)->Contours(ctProsthetic)->Active());
    EXPECT_FALSE(surface()->layer(1).bitmap == before);
    // The photo was on, so this click turns it off. In its other role the same button would have
    // opened the vestibular view.
    toolBar->btnFrontal->click();
    EXPECT_FALSE(view(vtOcclusar)->Contours(ctImage)->Active());
    EXPECT_FALSE(toolBar->btnFrontal->isDown());
}

TEST_F(Wizard, ViewButtonsIgnoreClicksWhileAPageOrTheLibraryIsOpen)
{
    buildProject();
    // Each flag is raised alone, so each one must block the click by itself. The click after the
    // loop, with all of them down, shows that the button does work otherwise.
    for (bool* open : {&pages.library, &pages.patient, &pages.photo}) {
        *open = true;
        toolBar->btnOcclusal->click();
        EXPECT_EQ(toolBar->CurrentView(), nullptr);
        *open = false;
    }
    toolBar->btnOcclusal->click();
    EXPECT_EQ(toolBar->CurrentView(), view(vtOcclusar));
}

TEST_F(Wizard, WithLinesAndPhotoTheOutlinesGoOffOnEntryButStayWhenComingBack)
{
    buildProject();
    TOrvoCustomView* v = view(vtVestibular);
    // Lines, photo and initial contour are now all active. Entering the view turns the initial
    // contour off and leaves the photo on.
    v->Contours(ctLines)->SetActive(true);
    leavePhotoPage();
    EXPECT_TRUE(toolBar->btnFrontal->isDown());
    EXPECT_FALSE(v->Contours(ctInitial)->Active());
    EXPECT_FALSE(toolBar->btnProfile->isDown());

    // In overlay, the initial contour on again; Back keeps it on.
    toolBar->btnNextClick(); // the photo is shown: finalised
    ASSERT_TRUE(toolBar->TransparentForm());
    // A view is open, so this button toggles the initial contour that entry switched off. Back
    // returns to the calibration without applying the entry rule a second time.
    toolBar->btnProfile->click();
    ASSERT_TRUE(v->Contours(ctInitial)->Active());
    toolBar->btnBackClick();
    EXPECT_FALSE(toolBar->TransparentForm());
    EXPECT_TRUE(v->Contours(ctInitial)->Active());
    EXPECT_TRUE(toolBar->btnProfile->isDown());
}

// Two markers in one view and one in the other, so that a mix-up would show in the count. They are
// exchanged when another view is chosen, not when the current one is left.
TEST_F(Wizard, AnnotationMarkersStayWithTheirView)
{
    buildProject();
    toolBar->btnFrontal->click();
    surface()->addObject();
    surface()->addObject();
    toolBar->btnBackClick(); // no view: the markers stay on the surface
    EXPECT_EQ(surface()->objectCount(), 2);
    toolBar->btnOcclusal->click();
    EXPECT_EQ(surface()->objectCount(), 0) << "the occlusal view has none";
    surface()->addObject();
    toolBar->btnBackClick();
    toolBar->btnFrontal->click();
    EXPECT_EQ(surface()->objectCount(), 2);
    toolBar->btnBackClick();
    toolBar->btnOcclusal->click();
    EXPECT_EQ(surface()->objectCount(), 1);
}

TEST_F(Wizard, AColourOutsideTheSixLeavesTheColourButtonAsItWas)
{
    buildProject();
    view(vtVestibular)->Contours(ctImage)->SetActive(false); // the initial contour alone is current
    leavePhotoPage();
    ASSERT_TRUE(toolBar->btnColor->isEnabled());
    // Red sits in the lowest byte of a colour value: 0x0000FF shows the red picture.
    toolBar->SetContourColor(0x0000FF);
    QImage red;
    LoadScreenPicture(red, "colorred"); // as the buttons show it: in the screen's device pixels
    EXPECT_EQ(toolBar->btnColor->picture(SkinButton::PicNormal), red);
    // The contour takes the grey although no picture exists for it; the button goes on showing
    // red, the last colour that had one.
    toolBar->SetContourColor(0x808080);
    EXPECT_EQ(view(vtVestibular)->Contours(ctInitial)->Color(), 0x808080u);
    EXPECT_EQ(toolBar->btnColor->picture(SkinButton::PicNormal), red) << "no picture for this colour";
}

} // namespace
} // namespace orvo::testing
