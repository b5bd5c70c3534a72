/*
 * Checks the project model in memory: what a new project holds, how switching views, contours and
 * teeth changes what is shown or selected, and which writes send notifications. Most tests take a
 * project from makeProject, whose default pictures are already loaded, change it through setters
 * and read the result back. Notification tests attach a ChangeLog after that, so the log starts
 * with the test's own first write. Its callbacks point back to it, so the project must not be
 * changed once the log is gone.
 */
#include "model_fixture.h"

#include "model/layer.h"
#include "model/orvo_views.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using test::ChangeLog;
using test::FakePictures;
using test::makeProject;
using test::solidPicture;
using Events = std::vector<std::string>;

TEST(OrvoViews, CreatesFourViewsOfTwentyTeethAndFiveContours)
{
    auto views = makeProject();
    EXPECT_EQ(views->ActiveViewType(), vtVestibular);
    // Indexed by the view type itself, so the order has to be that of the enumeration: vtProfile
    // is 2 and picks profil.
    const char* roots[] = {"Frontal", "occlusal", "profil", "Ora12"};
    for (TOrvoViewType type : kAllViewTypes) {
        SCOPED_TRACE(ViewTypeName(type));
        const TOrvoCustomView* view = views->Views(type);
        EXPECT_EQ(view->ViewType(), type);
        EXPECT_EQ(view->FileNameRoot(), roots[type]);
        EXPECT_FALSE(view->Enabled());
        EXPECT_EQ(view->Transparency(), 255);
        // A newly built project has layer index 0 for the photo and the teeth, whereas Reset
        // leaves -1; a test that needs the state of a reset project has to call Reset itself.
        EXPECT_EQ(view->ImageLayerIndex(), 0);
        ASSERT_EQ(view->ToothCount(), 20);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(view->Teeth(i)->ToothIndex(), kToothNumbers[std::size_t(i)]);
            EXPECT_EQ(view->Teeth(i)->LayerIndex(), 0);
        }
        for (TOrvoContourType ct : kAllContourTypes) {
            const TOrvoContour* contour = view->Contours(ct);
            EXPECT_EQ(contour->ContourType(), ct);
            EXPECT_EQ(contour->Color(), DefaultContourColor(ct));
            EXPECT_EQ(contour->LineSize(), 40);
            EXPECT_EQ(contour->NoiseSize(), 20);
            EXPECT_TRUE(contour->OwnEnabled());
            EXPECT_FALSE(contour->Active());
        }
    }
    EXPECT_EQ(views->Views(vtVestibular)->Contours(ctInitial)->Color(), 0x000000FFu);
    EXPECT_EQ(views->Views(vtVestibular)->Contours(ctImage)->Color(), 0x1FFFFFFFu);
}

TEST(OrvoViews, ContoursOfDisabledViewsShowNotAvailableUntilTheViewIsEnabled)
{
    const FakePictures pictures = FakePictures::complete();
    auto views = makeProject(pictures);
    for (TOrvoViewType type : kAllViewTypes)
        for (TOrvoContourType ct : kAllContourTypes) {
            const TOrvoContour* contour = views->Views(type)->Contours(ct);
            EXPECT_TRUE(contour->IsDefaultImage());
            EXPECT_FALSE(contour->Inited());
            EXPECT_FALSE(contour->Visible());
            EXPECT_EQ(contour->IEBitmap(), pictures.pictures.at("NotAvailable"));
        }
    TOrvoCustomView* occlusal = views->Views(vtOcclusar);
    // Enabling the view is enough to swap NotAvailable for the contour's own default; no picture
    // is loaded. The suffix is the contour's ordinal, with none for 0: ctImage shows occlusal and
    // ctLines, ordinal 4, shows occlusal_4.
    occlusal->SetEnabled(true);
    EXPECT_EQ(occlusal->Contours(ctImage)->IEBitmap(), pictures.pictures.at("occlusal"));
    EXPECT_EQ(occlusal->Contours(ctLines)->IEBitmap(), pictures.pictures.at("occlusal_4"));
}

TEST(OrvoViews, AMissingDefaultPictureBecomesNotAvailable)
{
    FakePictures pictures = FakePictures::complete();
    pictures.pictures.erase("profil_2");
    auto views = makeProject(pictures);
    EXPECT_EQ(views->Views(vtProfile)->Contours(ctOrdtodontic)->DefaultIE(), pictures.pictures.at("NotAvailable"));
    EXPECT_EQ(views->Views(vtProfile)->Contours(ctProsthetic)->DefaultIE(), pictures.pictures.at("profil_3"));
}

TEST(OrvoViews, WithoutTheNotAvailablePictureLoadDefaultsFails)
{
    FakePictures pictures = FakePictures::complete();
    pictures.pictures.erase("NotAvailable");
    // The project is built by hand because makeProject would call LoadDefaults outside errorOf,
    // and the exception would end the test. NotAvailable replaces other missing pictures but has
    // no replacement of its own.
    TOrvoViews views(1920, 1080);
    EXPECT_EQ(test::errorOf([&] { views.LoadDefaults(pictures); }), "The [NotAvailable] resource is not available !");
}

TEST(OrvoViews, EnablingAViewSetsTheFlagsOfAllItsContours)
{
    auto views = makeProject();
    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    // A contour switched off on its own does not survive the view's next change: the view writes
    // its flag to all five contours, so after off and on again ctInitial is enabled too.
    view->Contours(ctInitial)->SetEnabled(false);
    EXPECT_FALSE(view->Contours(ctInitial)->Enabled());
    view->SetEnabled(false);
    for (TOrvoContourType ct : kAllContourTypes) {
        EXPECT_FALSE(view->Contours(ct)->OwnEnabled());
        EXPECT_EQ(view->Contours(ct)->IEBitmap(), views->NotAvailable());
    }
    view->SetEnabled(true);
    for (TOrvoContourType ct : kAllContourTypes)
        EXPECT_TRUE(view->Contours(ct)->Enabled());
}

TEST(OrvoViews, WritingFalseToActiveStillActivatesTheView)
{
    auto views = makeProject();
    views->Views(vtProfile)->SetActive(false);
    EXPECT_EQ(views->ActiveViewType(), vtProfile);
    EXPECT_TRUE(views->Views(vtProfile)->Active());
    EXPECT_FALSE(views->Views(vtProfile)->Visible()); // not enabled
}

TEST(OrvoViews, WritingAnEmptyPictureSwitchesTheContourOff)
{
    auto views = makeProject();
    TOrvoContour* photo = views->Views(vtVestibular)->Contours(ctImage);
    views->Views(vtVestibular)->SetEnabled(true);
    photo->SetIEBitmap(solidPicture(4, 3, Rgba{1, 2, 3, 255}));
    EXPECT_TRUE(photo->Active());
    EXPECT_TRUE(photo->Inited());
    EXPECT_TRUE(photo->ShownBitmap().sharesBufferWith(photo->IniBitmap())) << "the photo is shown as loaded";
    // An empty bitmap removes the picture and clears Active in one write. SetActive(false), tested
    // next, clears Active but keeps the picture, so Inited stays true there.
    photo->SetIEBitmap(Bitmap());
    EXPECT_FALSE(photo->Active());
    EXPECT_TRUE(photo->ShownBitmap().isEmpty());
    EXPECT_TRUE(photo->IsDefaultImage());
}

TEST(OrvoViews, ActiveThroughItsSetterKeepsTheShownPicture)
{
    auto views = makeProject();
    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    TOrvoContour* drawing = view->Contours(ctInitial);
    drawing->SetIEBitmap(solidPicture(4, 3, Rgba{0, 0, 0, 255}));
    // This copy shares its buffer with the shown picture, so the last check tells the very same
    // picture from an equal one worked out again.
    const Bitmap shown = drawing->ShownBitmap();
    drawing->SetActive(false);
    EXPECT_FALSE(drawing->Visible());
    EXPECT_TRUE(drawing->Inited());
    drawing->SetActive(true);
    EXPECT_TRUE(drawing->ShownBitmap().sharesBufferWith(shown));
}

TEST(OrvoViews, SelectedContourFollowsTheActiveDrawings)
{
    struct Case {
        std::vector<TOrvoContourType> active;
        int selected; // -1: none
    };
    // ctLines has no influence. With no drawing active the photo is selected if it is active; a
    // single active drawing wins over the photo; two active drawings give none. For example
    // ctImage with ctInitial gives ctInitial, and adding ctOrdtodontic gives -1. The view stays
    // disabled in these cases, so selection depends on Active and not on Enabled.
    const std::vector<Case> cases = {
        {{}, -1},
        {{ctImage}, ctImage},
        {{ctImage, ctInitial}, ctInitial},
        {{ctProsthetic}, ctProsthetic},
        {{ctImage, ctOrdtodontic}, ctOrdtodontic},
        {{ctInitial, ctProsthetic}, -1},
        {{ctImage, ctInitial, ctOrdtodontic}, -1},
        {{ctLines}, -1},
        {{ctImage, ctLines}, ctImage},
    };
    for (const Case& c : cases) {
        auto views = makeProject();
        TOrvoCustomView* view = views->Views(vtVestibular);
        std::string trace;
        for (TOrvoContourType ct : c.active) {
            view->Contours(ct)->SetActive(true);
            trace += std::string(ContourTypeName(ct)) + " ";
        }
        SCOPED_TRACE(trace);
        const TOrvoContour* selected = view->GetSelectedContour();
        EXPECT_EQ(selected ? int(selected->ContourType()) : -1, c.selected);
        // ctImage is 0 and no selection is -1, so the comparison is true just for a selected
        // drawing. IsImageSelected is looser: it is true while the photo is active, even when a
        // drawing is the selected contour.
        EXPECT_EQ(view->IsContourSelected(), c.selected > ctImage);
        EXPECT_EQ(view->IsImageSelected(), std::find(c.active.begin(), c.active.end(), ctImage) != c.active.end());
    }
}

TEST(OrvoViews, AxesAreSelectedOnlyWhileNothingElseIsActive)
{
    auto views = makeProject();
    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    EXPECT_FALSE(view->IsAxesSelected()) << "no lines picture yet";
    view->Contours(ctLines)->SetIEBitmap(solidPicture(4, 4, Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(view->IsAxesSelected());
    EXPECT_TRUE(view->HasAxesImageLayer());
    for (TOrvoContourType ct : {ctImage, ctInitial, ctOrdtodontic, ctProsthetic}) {
        SCOPED_TRACE(ContourTypeName(ct));
        // These contours have no picture, so Active alone is enough to take the selection from the
        // axes. It is cleared again below so that the next contour is tried by itself.
        view->Contours(ct)->SetActive(true);
        EXPECT_FALSE(view->IsAxesSelected());
        view->Contours(ct)->SetActive(false);
    }
}

TEST(OrvoViews, TeethCountsAndLookUp)
{
    auto views = makeProject();
    TOrvoCustomView* view = views->Views(vtVestibular);
    EXPECT_TRUE(view->AllTheetsOk());
    EXPECT_EQ(view->GetTheetsCount(), 0);
    // Teeth are looked up by tooth number, not by position: 45 is the last of the twenty, at
    // position 19, while 16 is not among them and gives null.
    EXPECT_EQ(view->TeethByIndex(16), nullptr);
    EXPECT_EQ(view->TeethByIndex(45), view->Teeth(19));
    EXPECT_EQ(view->GetTeethByIndex(11), view->Teeth(0));
    view->TeethByIndex(21)->SetEnabled(true);
    view->TeethByIndex(33)->SetEnabled(true);
    view->TeethByIndex(44)->SetActive(true); // placed but not chosen: does not count
    // Enabled teeth count, whether placed or not: 21 and 33 make 2, and 44 is active without being
    // enabled. AllTheetsOk fails until both enabled teeth are active as well.
    EXPECT_EQ(view->GetTheetsCount(), 2);
    EXPECT_FALSE(view->AllTheetsOk());
    view->TeethByIndex(21)->SetActive(true);
    view->TeethByIndex(33)->SetActive(true);
    EXPECT_TRUE(view->AllTheetsOk());
    EXPECT_TRUE(view->TeethByIndex(33)->Visible());
}

TEST(OrvoViews, NotificationsRunUpTheChainForTheWritesThatAnnounce)
{
    struct Case {
        const char* what;
        std::function<void(TOrvoViews&)> act;
        Events expected;
    };
    const Events contourChain = {"contour ctInitial", "view vtVestibular", "project"};
    const Events viewChain = {"view vtVestibular", "project"};
    // The setters differ in when they announce. SetColor and SetLineSize stay silent for an equal
    // value; SetEnabled announces even when nothing changes; SetNoiseSize stays silent even when
    // 20 becomes 3. Activating a view first announces the project for the active type, then the
    // view, which runs up to the project again, hence project twice.
    const std::vector<Case> cases = {
        {"contour switched on", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetActive(true); }, contourChain},
        {"contour switched off while off", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetActive(false); }, {}},
        {"contour enabled while enabled", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetEnabled(true); }, contourChain},
        {"same colour", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetColor(clRed); }, {}},
        {"new colour", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetColor(clBlue); }, contourChain},
        {"same line size", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetLineSize(40); }, {}},
        {"new line size", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetLineSize(10); }, contourChain},
        {"noise size", [](TOrvoViews& v) { v.Views(vtVestibular)->Contours(ctInitial)->SetNoiseSize(3); }, {}},
        {"tooth enabled", [](TOrvoViews& v) { v.Views(vtVestibular)->Teeth(0)->SetEnabled(false); }, viewChain},
        {"tooth active", [](TOrvoViews& v) { v.Views(vtVestibular)->Teeth(3)->SetActive(false); }, viewChain},
        {"tooth layer and rectangle", [](TOrvoViews& v) {
             v.Views(vtVestibular)->Teeth(3)->SetLayer(Layer{});
             v.Views(vtVestibular)->Teeth(3)->SetInitialRect(Rect{1, 2, 3, 4});
         }, {}},
        {"view settings", [](TOrvoViews& v) {
             TOrvoCustomView* view = v.Views(vtVestibular);
             view->SetTransparency(10);
             view->SetFixedAngle(-90);
             view->SetCropRect(Rect{1, 1, 2, 2});
             view->SetImageLayer(Layer{});
         }, {}},
        {"view active", [](TOrvoViews& v) { v.Views(vtVestibular)->SetActive(true); }, {"project", "view vtVestibular", "project"}},
        {"active view type", [](TOrvoViews& v) { v.SetActiveViewType(vtVestibular); }, {"project"}},
        {"update bracket", [](TOrvoViews& v) {
             // Brackets nest: the inner EndUpdate sends nothing, and the outer one announces the
             // project once.
             v.BeginUpdate();
             v.BeginUpdate();
             v.EndUpdate();
             v.EndUpdate();
         }, {"project"}},
        {"contour and tooth reset", [](TOrvoViews& v) {
             v.Views(vtVestibular)->Contours(ctInitial)->Reset();
             v.Views(vtVestibular)->Teeth(0)->Reset();
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto views = makeProject();
        ChangeLog log(*views);
        c.act(*views);
        EXPECT_EQ(log.take(), c.expected);
    }
}

TEST(OrvoViews, EnablingAViewAnnouncesEachContourThenTheView)
{
    auto views = makeProject();
    ChangeLog log(*views);
    views->Views(vtOcclusar)->SetEnabled(true);
    // Each of the five contours runs its own full chain, as no bracket joins them, and the view
    // follows last: 5 × 3 + 2 = 17 entries.
    Events expected;
    for (TOrvoContourType ct : kAllContourTypes) {
        expected.push_back(std::string("contour ") + ContourTypeName(ct));
        expected.push_back("view vtOcclusar");
        expected.push_back("project");
    }
    expected.push_back("view vtOcclusar");
    expected.push_back("project");
    EXPECT_EQ(log.take(), expected);
}

TEST(OrvoViews, UpdatingIsTrueInsideTheBracketOnly)
{
    auto views = makeProject();
    bool updatingSeen = false;
    // The bracket does not hold notifications back: the contour's callback runs during SetActive.
    // What a listener gets is IsUpdating, by which it can put off its work until the bracket
    // closes and the project is announced.
    views->Views(vtVestibular)->Contours(ctImage)->SetOnChange([&](TOrvoContour*) { updatingSeen = views->IsUpdating(); });
    views->BeginUpdate();
    views->Views(vtVestibular)->Contours(ctImage)->SetActive(true);
    EXPECT_TRUE(updatingSeen);
    views->EndUpdate();
    EXPECT_FALSE(views->IsUpdating());
}

TEST(OrvoViews, ResetKeepsNameActiveViewAndDefaultsAndAnnouncesEveryView)
{
    const FakePictures pictures = FakePictures::complete();
    auto views = makeProject(pictures);
    views->SetPatientName("Ana");
    views->SetActiveViewType(vtProfile);
    views->SetIsNewProject(true);
    views->SetIsSaved(true);
    views->SetIsLoaded(true);
    TOrvoCustomView* view = views->Views(vtProfile);
    view->SetEnabled(true);
    view->SetTransparency(7);
    view->SetFixedAngle(-180);
    view->SetCropRect(Rect{1, 2, 3, 4});
    view->ObjectStream() = {1, 2, 3};
    view->Contours(ctInitial)->SetColor(clLime);
    view->Contours(ctInitial)->SetEnabled(false);
    view->Contours(ctImage)->SetIEBitmap(solidPicture(3, 3, Rgba{}));
    view->Teeth(4)->SetEnabled(true);
    view->Teeth(4)->SetActive(true);
    view->Teeth(4)->SetLayerIndex(3);
    Layer moved;
    moved.PosX = 40;
    view->Teeth(4)->SetLayer(moved);

    // The second round resets a project that is already reset: the notifications and the resulting
    // state must be the same, so Reset must not depend on what it finds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ChangeLog log(*views);
        views->Reset();
        EXPECT_EQ(log.take(), (Events{"view vtVestibular", "project", "view vtOcclusar", "project", "view vtProfile",
                                      "project", "view vt12Hour", "project"}));
        EXPECT_EQ(views->PatientName(), "Ana");
        EXPECT_EQ(views->ActiveViewType(), vtProfile);
        EXPECT_FALSE(views->IsNewProject());
        // Reset clears the new-project flag but leaves saved and loaded as they were; a caller
        // that wants those changed has to write them itself.
        EXPECT_TRUE(views->IsSaved());
        EXPECT_TRUE(views->IsLoaded());
        EXPECT_FALSE(view->Enabled());
        EXPECT_EQ(view->Transparency(), 255);
        EXPECT_EQ(view->FixedAngle(), 0);
        EXPECT_EQ(view->CropRect(), Rect{});
        EXPECT_TRUE(view->ObjectStream().empty());
        EXPECT_EQ(view->ImageLayerIndex(), -1);
        EXPECT_EQ(view->AxesLayerIndex(), -1);
        EXPECT_EQ(view->Contours(ctInitial)->Color(), clRed);
        // The contours' own flags return to true although the view ends up disabled. Disabling the
        // view through SetEnabled(false) would have turned them off.
        EXPECT_TRUE(view->Contours(ctInitial)->OwnEnabled());
        EXPECT_TRUE(view->Contours(ctImage)->IniBitmap().isEmpty());
        EXPECT_FALSE(view->Contours(ctImage)->Active());
        EXPECT_EQ(view->Contours(ctImage)->DefaultIE(), pictures.pictures.at("profil"));
        EXPECT_FALSE(view->Teeth(4)->Enabled());
        EXPECT_FALSE(view->Teeth(4)->Active());
        EXPECT_EQ(view->Teeth(4)->LayerIndex(), -1);
        EXPECT_TRUE(view->Teeth(4)->Layer().sameRecord(Layer{}));
    }
}

TEST(OrvoViews, TestImagesAreTheDefaultsAsLoadedPictures)
{
    auto views = makeProject();
    views->Views(vt12Hour)->SetEnabled(true);
    views->InitTestImages();
    for (TOrvoContourType ct : kAllContourTypes) {
        const TOrvoContour* contour = views->Views(vt12Hour)->Contours(ct);
        EXPECT_TRUE(contour->Active());
        EXPECT_TRUE(contour->IniBitmap().sharesBufferWith(contour->DefaultIE()));
        EXPECT_TRUE(contour->Inited());
    }
}

TEST(Layer, AngleSetterTakesNextCentreAndDropsWholeTurns)
{
    Layer l;
    // The fRotateCenter fields hold the centre for the next rotation; setRotate copies them to
    // RotateCenter together with the angle, so they have to be set before the call.
    l.fRotateCenterX = 0.25;
    l.fRotateCenterY = 0.75;
    // 720 is two whole turns and becomes 0. An angle within one turn keeps its sign: -90 stays -90
    // and does not become 270.
    l.setRotate(720.0);
    EXPECT_EQ(l.Rotate, 0.0);
    EXPECT_EQ(l.RotateCenterX, 0.25);
    EXPECT_EQ(l.RotateCenterY, 0.75);
    l.setRotate(-90.0);
    EXPECT_EQ(l.Rotate, -90.0);
}

} // namespace
} // namespace orvo
