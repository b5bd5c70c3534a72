// TfmToolBar: the wizard (Next and Back), the current view, contour and tooth, and the small
// commands on the current contour (colour, annotation markers). Next and Back pick their row from
// the tables of wizard_rules.h; each row's action is one member here.
#include "toolbar/tool_bar.h"

#include "toolbar/main_window_host.h"
#include "image/qt/qimage_convert.h"
#include "image/stretch.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_views.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "platform/widgets/skinning.h"
#include "workplace/edit_history.h"
#include "workplace/view_buttons.h"
#include "workplace/wizard_pages.h"
#include "workplace/wizard_rules.h"

namespace orvo {

using wizard_rules::BackAction;
using wizard_rules::NextAction;
using wizard_rules::WizardState;

// ---- wizard state ----------------------------------------------------------------------------------

// ---- Next --------------------------------------------------------------------------------------------

void TfmToolBar::btnNextClick()
{
    // The facts are gathered once, before the action changes them, so the row's enablesBack below
    // still belongs to the state in which Next was pressed.
    const wizard_rules::NextRow& row = wizard_rules::chooseNext(m_work.CurrentNextFacts());
    switch (row.action) {
    case NextAction::CloseLibrary: NextCloseLibrary(); break;
    case NextAction::ShowPhotoPage: NextShowPhotoPage(); break;
    case NextAction::StartViews: NextStartViews(); break;
    case NextAction::FinaliseOverlay: NextFinaliseOverlay(); break;
    case NextAction::FinaliseCalibrated:
    case NextAction::FinaliseWithPhoto:
    case NextAction::FinaliseAxesOnly: NextFinaliseCalibration(); break;
    case NextAction::ApplySelection: NextApplySelection(); break;
    case NextAction::EnterViews: NextEnterViews(); break;
    case NextAction::ReportNoTooth: NextReportNoTooth(); break;
    }
    // Only switches Back on. A row without the flag leaves the button as the action set it.
    if (row.enablesBack)
        btnBack->setEnabled(true);
    m_work.LookAtWork();
    UpdateLayeredWindow();
}

// Sets the view that is already current on purpose: SetCurrentView has no early return, and its
// pass over the buttons enables again those that StopSelection turned off, as far as their
// contours are initialised.
void TfmToolBar::NextCloseLibrary()
{
    if (m_work.Pages())
        m_work.Pages()->CloseLibrary();
    SetCurrentView(m_work.CurrentView());
}

void TfmToolBar::NextShowPhotoPage()
{
    if (m_work.Pages()) {
        m_work.Pages()->ClosePatientPage();
        m_work.Pages()->StartPhotoPage();
    }
    btnBack->setEnabled(true);
}

// The photo page closes first, because StartSelection clicks a view button and ViewButtonClick
// ignores clicks while a wizard page is visible. A project must exist here.
void TfmToolBar::NextStartViews()
{
    if (m_work.Pages())
        m_work.Pages()->ClosePhotoPage();
    StartSelection();
    // Set only after the selection, so SetCurrentView may have judged Back and Next by the older
    // value. The two lines below settle both buttons.
    m_work.Project()->SetIsLoaded(true);
    btnBack->setEnabled(true);
    btnNext->setEnabled(true);
}

void TfmToolBar::NextFinaliseOverlay()
{
    btnNext->setEnabled(false);
    // The layers go into the view before FinaliseLayer runs on them.
    m_work.SaveLayersToView();
    m_work.FinaliseLayer();
}

void TfmToolBar::NextFinaliseCalibration()
{
    m_work.FinaliseLayer();
    // After FinaliseLayer, so Next ends disabled even if something on the way, such as
    // UpdateCurrentContour with the axes selected, turned it on.
    btnNext->setEnabled(false);
}

void TfmToolBar::NextApplySelection()
{
    // One step with Next's own follow-up, so that redoing it gives the tool bar as Next left it.
    m_work.History().record(tr("Apply the calibration"), [this] {
        m_work.ApplySelection();
        // Asked after ApplySelection, so Next follows the teeth as the calibration left them.
        btnNext->setEnabled(m_work.AllTheetsOk());
    });
}

// Unlike NextStartViews, this neither closes a page nor marks the project as loaded.
void TfmToolBar::NextEnterViews()
{
    StartSelection();
    btnBack->setEnabled(true);
    btnNext->setEnabled(true);
}

void TfmToolBar::NextReportNoTooth()
{
    showMessage(QStringLiteral("Please select at least one tooth !"), QStringLiteral("Information"),
                m_main.MainWindow());
    // Next stays off until something such as EnableNext or SelectionDrawn turns it on again.
    btnNext->setEnabled(false);
}

// ---- Back --------------------------------------------------------------------------------------------

void TfmToolBar::btnBackClick()
{
    // Back is decided by two facts, the wizard's state and whether the project is loaded; having
    // no project counts as not loaded.
    const wizard_rules::BackRow& row = wizard_rules::chooseBack({CurrentWizardState(), m_work.Project() && m_work.Project()->IsLoaded()});
    switch (row.action) {
    case BackAction::LeaveLibrary: BackLeaveLibrary(); break;
    case BackAction::LeavePatientPage: BackLeavePatientPage(); break;
    case BackAction::BackToPatientPage: BackToPatientPage(); break;
    case BackAction::BackToCalibration: BackToCalibration(); break;
    case BackAction::LeaveView: SetCurrentView(nullptr); break;
    case BackAction::ReopenPhotoPage: BackReopenPhotoPage(); break;
    case BackAction::Nothing: break;
    }
    m_work.LookAtWork();
    UpdateLayeredWindow();
}

void TfmToolBar::BackLeaveLibrary()
{
    // Both buttons are set before StartSelection, whose click can end in SetCurrentView and set
    // them anew. Placed after it, these lines would leave Back disabled inside an open view.
    btnNext->setEnabled(true);
    btnBack->setEnabled(false);
    if (m_work.Pages())
        m_work.Pages()->CloseLibrary();
    StartSelection();
}

void TfmToolBar::BackLeavePatientPage()
{
    if (m_work.Pages())
        m_work.Pages()->ClosePatientPage();
    // Behind the patient page there is something to go back to only if the project was loaded
    // before. Needs a project.
    btnBack->setEnabled(m_work.Project()->IsLoaded());
    btnNext->setEnabled(true);
}

// The reverse of NextShowPhotoPage: the open page is closed before the other one starts.
void TfmToolBar::BackToPatientPage()
{
    if (m_work.Pages()) {
        m_work.Pages()->ClosePhotoPage();
        m_work.Pages()->StartPatientPage();
    }
    btnNext->setEnabled(true);
    btnBack->setEnabled(true);
}

void TfmToolBar::BackToCalibration()
{
    // Saved before the overlay is left below, so that the view has the teeth as they were last
    // placed.
    m_work.SaveLayersToView();
    SwitchToGroupButtons();
    // Only while coming back may a view whose lines are shown keep its outline contours on.
    IsSelectBackView = true;
    // Clears the flag on leaving the function, even by an exception. Left set, it would make each
    // later SetCurrentView take the branch meant for coming back.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{IsSelectBackView};
    SetTransparentForm(false);
}

void TfmToolBar::BackReopenPhotoPage()
{
    // StartWorkLayout closes both pages, so the photo page has to be started after it.
    StartWorkLayout();
    if (m_work.Pages())
        m_work.Pages()->StartPhotoPage();
    btnNext->setEnabled(true);
}

// ---- the project and its contours ------------------------------------------------------------------

void TfmToolBar::SetWizardPages(WizardPages* pages)
{
    // Null is accepted and leaves the wizard without pages, which is why the steps above test
    // Pages() first. The callback holds this, so the pages must not report edits once the tool bar
    // is gone.
    m_work.SetWizardPages(pages);
    if (pages)
        pages->SetOnEdit([this] { SetUpPageEdited(); });
}

void TfmToolBar::SetUpPageEdited()
{
    TOrvoViews* project = m_work.Project();
    if (!project)
        return;
    // Noted for each edit, also when Save is already enabled; hence its place before the early
    // return.
    m_work.NoteOutsideChange();
    if (btnSave->isEnabled())
        return;
    // One view with an initialised image is enough to make saving possible, so the search ends at
    // the first.
    for (TOrvoViewType type : kAllViewTypes)
        if (project->Views(type)->Contours(ctImage)->Inited()) {
            btnSave->setEnabled(true);
            UpdateLayeredWindow();
            return;
        }
}

void TfmToolBar::SetViewList(TOrvoViews* value)
{
    // The project is set before the hooks, because HookContours calls ContourChanged, which
    // returns at once while m_work has no project.
    m_work.SetProject(value);
    if (value)
        HookContours(value);
}

void TfmToolBar::HookContours(TOrvoViews* views)
{
    for (TOrvoViewType type : kAllViewTypes) {
        TOrvoCustomView* view = views->Views(type);
        for (TOrvoContourType contourType : kAllContourTypes) {
            TOrvoContour* contour = view->Contours(contourType);
            contour->SetOnChange([this](TOrvoContour* sender) { ContourChanged(sender); });
            // Called once by hand, since an image that was there before the hook raises no change
            // event. Without this the view buttons would not show it.
            if (contourType == ctImage)
                ContourChanged(contour);
        }
    }
}

// The index must be 0 to 3, and the order must match kViewButtons, as callers use one index for
// both: 2 gives btnOcclusal and the roles in row 2.
SkinButton* TfmToolBar::ViewButton(int which) const
{
    SkinButton* const buttons[] = {btnFrontal, btnProfile, btnOcclusal, btn12Hour};
    return buttons[which];
}

// What a change means depends on the mode. Inside a view the four buttons stand for its contours,
// so their down states are refreshed; outside they stand for the views, so an image change redraws
// that view's button. Changes during a project update are ignored.
void TfmToolBar::ContourChanged(TOrvoContour* Sender)
{
    if (!m_work.Project() || m_work.Project()->IsUpdating())
        return;
    if (m_work.CurrentView()) {
        if (Sender->View() == m_work.CurrentView())
            ShowContourStates();
    } else if (Sender->ContourType() == ctImage) {
        SetupViewButton(Sender, ViewButton(view_buttons::buttonOfView(Sender->View()->ViewType())));
    }
    UpdateCurrentContour();
    UpdateLayeredWindow();
}

// Needs a current view; the down states are copied from its contours, not the other way round.
void TfmToolBar::ShowContourStates()
{
    for (int i = 0; i < view_buttons::kViewButtonCount; ++i)
        ViewButton(i)->setDown(m_work.CurrentView()->Contours(view_buttons::kViewButtons[std::size_t(i)].contour)->Active());
}

QImage TfmToolBar::ComposeViewPicture(const QString& name, TOrvoContour* contour)
{
    // In device pixels, as the other buttons: the thumbnail is enlarged to the frame's resolution.
    QImage frame;
    LoadScreenPicture(frame, name);
    const qreal ratio = frame.devicePixelRatio();
    Bitmap thumbnail = contour->ThumbImage();
    // The frame is in device pixels, the thumbnail is not. At a ratio of 1.5 a thumbnail of 80 x
    // 61 is enlarged towards 120 x 92, as 91.5 is rounded up.
    if (ratio != 1.0 && !thumbnail.isEmpty())
        resampleFitted(thumbnail, qRound(thumbnail.width() * ratio), qRound(thumbnail.height() * ratio));
    QImage picture = toQImage(view_buttons::composeViewPicture(fromQImage(frame), thumbnail));
    // Puts the ratio on the composed picture, so that Qt draws 120 pixels at 1.5 as 80 wide and
    // the button keeps its size.
    if (ratio != 1.0)
        picture.setDevicePixelRatio(ratio);
    return picture;
}

void TfmToolBar::SetupViewButton(TOrvoContour* contour, SkinButton* button)
{
    // Paired by index with kViewFramePictures, so the order here must follow that table, and the
    // table may not have more entries than there are slots.
    static constexpr SkinButton::Pic kSlots[] = {SkinButton::PicNormal, SkinButton::PicDisabled,
                                                 SkinButton::PicMouseOver, SkinButton::PicDown};
    for (std::size_t i = 0; i < view_buttons::kViewFramePictures.size(); ++i)
        button->setPicture(kSlots[i],
                           ComposeViewPicture(QString::fromLatin1(view_buttons::kViewFramePictures[i].data(),
                                                                  qsizetype(view_buttons::kViewFramePictures[i].size())),
                                              contour));
    button->setEnabled(contour->Inited());
    UpdateLayeredWindow();
}

// The counterpart of SetupViewButton for a contour: the skin comes by name instead of being
// composed from a thumbnail. The rule for enabling is the same, so a contour that is not
// initialised cannot be switched.
void TfmToolBar::SetupContourButton(TOrvoContour* contour, SkinButton* button, const QString& name)
{
    button->setTag(0);
    UpdateButton(button, name);
    button->setTag(1);
    button->setEnabled(contour->Inited());
}

// Takes the vestibular view's image whichever button is given. Needs a project.
void TfmToolBar::ResetViewButton(SkinButton* button)
{
    SetupViewButton(m_work.Project()->Views(vtVestibular)->Contours(ctImage), button);
}

// ---- the current view --------------------------------------------------------------------------------

namespace {

// The length is passed along because a string_view need not end in a null character. The bytes are
// read as Latin-1, so the table texts must keep to it.
QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

// Gives the four view buttons their second role. With a view they switch its contours; with null
// they offer the views again. The old view's markers are saved first, then the view changes, then
// buttons and layers follow, and whatever depends on the current contour comes last.
void TfmToolBar::SetCurrentView(TOrvoCustomView* Value)
{
    DrawingSurface* surface = workArea();
    // The surface holds the current view's markers: none (also after the last was deleted), ours,
    // or another program's block, which comes back as it was.
    if (m_work.CurrentView())
        m_work.CurrentView()->ObjectStream() = surface->saveObjects();
    // Not before the markers are stored above, or they would be lost to the old view.
    // ShowContourStates and others below read the new view from m_work.
    m_work.EnterView(Value);

    const bool loaded = m_work.Project() && m_work.Project()->IsLoaded();
    btnBack->setEnabled(Value || loaded);
    // Without a view, Next of a loaded project goes into its views again: Back from a view's
    // calibration must not leave the user with the view buttons as the only way on.
    btnNext->setEnabled(Value || m_work.CanEnterViews());
    btnAnnotation->setEnabled(Value || loaded);

    if (Value) {
        // btnFrontal becomes the photo button, with a picture composed from the view's own image.
        // The loop skips skins for rows with an empty contourPicture.
        SetupViewButton(Value->Contours(ctImage), btnFrontal);
        for (int i = 0; i < view_buttons::kViewButtonCount; ++i) {
            const auto& roles = view_buttons::kViewButtons[std::size_t(i)];
            SkinButton* button = ViewButton(i);
            if (!roles.contourPicture.empty())
                SetupContourButton(Value->Contours(roles.contour), button, text(roles.contourPicture));
            button->setToolTip(text(roles.contourHint));
        }
        m_main.UpdateTooth();
        for (int i = 0; i < view_buttons::kViewButtonCount; ++i) {
            SkinButton* button = ViewButton(i);
            button->setGroupIndex(view_buttons::kViewButtons[std::size_t(i)].contourGroup);
            button->setAllowAllUp(true);
        }
        // Three cases. On coming back from the overlay, or with the lines off, the buttons copy
        // the contours' states. With lines over the photo the outlines are switched off. With
        // lines but no photo only the three outline buttons are set, and the photo button is left
        // alone.
        if (IsSelectBackView || !Value->Contours(ctLines)->Active()) {
            ShowContourStates();
        } else if (Value->IsImageSelected()) {
            // The lines over the photo: the outlines would hide what the lines are for.
            btnFrontal->setDown(true);
            for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
                Value->Contours(type)->SetActive(false);
        } else {
            for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic})
                ViewButton(view_buttons::buttonOfContour(type).value())->setDown(Value->Contours(type)->Active());
        }
        m_work.InitCurrentLayer();
        // Cleared before loading, so that two views' markers never mix; a view with an empty
        // stream starts with none.
        surface->removeAllObjects();
        if (!Value->ObjectStream().empty())
            surface->loadObjects(Value->ObjectStream());
    } else {
        m_work.ClearLayers();
        // Before the main window hands over the project there are no views to show.
        if (m_work.Project()) {
            for (TOrvoViewType type : kAllViewTypes)
                SetupViewButton(m_work.Project()->Views(type)->Contours(ctImage), ViewButton(view_buttons::buttonOfView(type)));
        }
        for (int i = 0; i < view_buttons::kViewButtonCount; ++i) {
            const auto& roles = view_buttons::kViewButtons[std::size_t(i)];
            SkinButton* button = ViewButton(i);
            // Must follow SetupViewButton, which fills the down slot too. In the other order the
            // picture would come back.
            button->setPicture(SkinButton::PicDown, QImage());
            button->setAllowAllUp(true);
            button->setDown(false);
            button->setToolTip(text(roles.viewHint));
            button->setGroupIndex(0);
        }
    }
    // Last for both branches, as it reads the view and contour chosen above. It may also enable
    // Next again when the axes are selected.
    UpdateCurrentContour();
    UpdateLayeredWindow();
}

// ---- view buttons --------------------------------------------------------------------------------------

void TfmToolBar::ViewButtonClick(int which)
{
    if (IsWizardPageVisible() || !m_work.Project())
        return;
    const auto& roles = view_buttons::kViewButtons[std::size_t(which)];
    SkinButton* button = ViewButton(which);
    // The same button has two jobs. With no current view it opens roles.view; with one it shows or
    // hides roles.contour. Opening a view is not recorded here, while the two switches each go
    // through the history.
    if (!m_work.CurrentView()) {
        SelectView(m_work.Project()->Views(roles.view));
    } else if (roles.contour == ctImage) {
        // The button has already changed when its click arrives, so isDown() is the state wanted,
        // not the one to be inverted.
        m_work.History().record(tr("Show or hide the photo"), [&] { m_work.ShowPhoto(button->isDown()); });
    } else {
        m_work.History().record(tr("Show or hide a drawing"),
                                [&] { m_work.SetContourActive(roles.contour, button->isDown()); });
    }
    UpdateLayeredWindow();
}

// The gate for entering a view from its button, including the click made by StartSelection. A view
// that lacks its drawing leads to the photo page instead.
void TfmToolBar::SelectView(TOrvoCustomView* view)
{
    if (Workplace::LacksDrawing(*view))
        ReportMissingDrawing(*view);
    else
        SetCurrentView(view);
}

void TfmToolBar::ReportMissingDrawing(const TOrvoCustomView& view)
{
    // The photo page first, so that the message stands over the page it speaks of; from there
    // Back leads to the new patient form.
    BackReopenPhotoPage();
    // BackReopenPhotoPage enables only Next, so Back has to be turned on here for the way the
    // message describes.
    btnBack->setEnabled(true);
    const auto& roles = view_buttons::kViewButtons[std::size_t(view_buttons::buttonOfView(view.ViewType()))];
    // One literal, as the manual quotes it.
    const QString message = QStringLiteral(
        "The %1 has no drawing to cut the teeth from. Load a drawing for it on this page, or go Back and untick the view in the new patient form.");
    showMessage(message.arg(text(roles.viewHint)), QStringLiteral("Information"), m_main.MainWindow());
}

void TfmToolBar::btnFrontalClick() { ViewButtonClick(view_buttons::btnFrontal); }
void TfmToolBar::btnProfileClick() { ViewButtonClick(view_buttons::btnProfile); }
void TfmToolBar::btnOcclusalClick() { ViewButtonClick(view_buttons::btnOcclusal); }
void TfmToolBar::btn12HourClick() { ViewButtonClick(view_buttons::btn12Hour); }

void TfmToolBar::UpdateCurrentContour()
{
    // First, because the colour button, the tooth window and the sliders below all depend on the
    // contour chosen here.
    m_work.SelectCurrentContour();
    workArea()->deselect();
    m_main.UpdateTooth();
    btnColor->setEnabled(m_work.IsContourContour());
    // The contour is read only when the button is enabled. A colour without a picture of its own
    // leaves the button's present picture in place.
    if (btnColor->isEnabled())
        if (const auto picture = view_buttons::colorPictureName(m_work.CurrentContour()->Color()))
            UpdateButton(btnColor, text(*picture));
    UpdateToothSelection();
    UpdateSliders();
    // Only ever turns Next on; a view without selected axes does not turn it off.
    if (m_work.CurrentView() && m_work.CurrentView()->IsAxesSelected() && !btnNext->isEnabled())
        btnNext->setEnabled(true);
}

// ---- contour colour, markers, tooth ----------------------------------------------------------------------

void TfmToolBar::SetContourColor(Color Value)
{
    m_work.ChooseContourColor(Value);
    UpdateLayeredWindow();
}

void TfmToolBar::SetColorButtonPictures(const QImage& normal, const QImage& mouseOver, const QImage& down)
{
    // The disabled slot is left alone. SkinAgain carries these pictures over when the tool bar is
    // expanded, as the skin by name would replace them.
    btnColor->setPicture(SkinButton::PicNormal, normal);
    btnColor->setPicture(SkinButton::PicMouseOver, mouseOver);
    btnColor->setPicture(SkinButton::PicDown, down);
    UpdateLayeredWindow();
}

void TfmToolBar::btnColorClick()
{
    m_main.SelectColor();
    UpdateLayeredWindow();
}

void TfmToolBar::btnAnnotationClick()
{
    const bool down = btnAnnotation->isDown();
    workArea()->setAllObjectsVisible(down);
    // Hiding the markers also closes the window for editing them; showing them opens nothing.
    if (!down)
        m_main.CloseAnnotationWindow();
    UpdateLayeredWindow();
}

void TfmToolBar::SetCurrentTooth(int Value)
{
    m_work.ChooseTooth(Value);
    UpdateLayeredWindow();
}

void TfmToolBar::EnableNext()
{
    btnNext->setEnabled(true);
    UpdateLayeredWindow();
}

void TfmToolBar::UpdateToothSelection()
{
    // While the patient or photo page is open the tooth window is left as it is. Otherwise it
    // shows only when the form is not transparent and there is at least one contour.
    if (!m_work.IsPatientOrPhotoPageOpen()) {
        if (TransparentForm() || !m_work.AtLeastOneContour())
            m_main.CloseSelectTooth();
        else
            m_main.SelectTooth();
    }
    UpdateLayeredWindow();
}

// ---- selection of views and the work layout -------------------------------------------------------------

void TfmToolBar::StartSelection()
{
    if (!m_work.Project())
        return;
    btnSave->setEnabled(true);
    // Goes by whether the view is enabled in the project, not by whether it has an image, so a
    // view without a drawing can still be clicked and explained.
    for (int i = 0; i < view_buttons::kViewButtonCount; ++i)
        ViewButton(i)->setEnabled(m_work.Project()->Views(view_buttons::kViewButtons[std::size_t(i)].view)->Enabled());
    // Clicks the first enabled button in kStartOrder and stops. The click runs ViewButtonClick,
    // which opens a view only when none is current; otherwise it would switch a contour. If no
    // button is enabled, no view opens.
    for (view_buttons::ViewButton which : view_buttons::kStartOrder) {
        SkinButton* button = ViewButton(which);
        if (button->isEnabled()) {
            button->click();
            break;
        }
    }
    UpdateLayeredWindow();
}

// Lasts until StartSelection or SetCurrentView sets the buttons again.
void TfmToolBar::StopSelection()
{
    for (int i = 0; i < view_buttons::kViewButtonCount; ++i)
        ViewButton(i)->setEnabled(false);
}

// Clears the stage for a page or the library: layers, pages and the tooth and colour windows go,
// then the view is left. It opens nothing itself, so callers start their page afterwards.
void TfmToolBar::StartWorkLayout()
{
    m_work.ClearLayers();
    if (m_work.Pages()) {
        m_work.Pages()->ClosePatientPage();
        m_work.Pages()->ClosePhotoPage();
    }
    m_main.CloseSelectTooth();
    m_main.CloseSelectColor();
    m_work.LeaveViews();
    // Compared first, so that a background already in place is not set again.
    if (m_main.BackImage() != QLatin1String("workForm"))
        m_main.SetBackImage(QStringLiteral("workForm"));
}

} // namespace orvo
