/*
 * Builds the four views of a project, hands them their default pictures, and brackets saving and
 * loading with the busy cursor, the update counter and the state flags. A load that must not
 * disturb the current project goes through CreateBlank, LoadProjectFile on the blank, then
 * TakeOver, which exchanges the contents and announces once. Views report their changes up to this
 * object, so their back pointers have to match the project that holds them.
 */
#include "model/orvo_views.h"

#include "model/picture_source.h"
#include "model/project_file.h"
#include "image/errors.h"

namespace orvo {

TOrvoViews::TOrvoViews(int maxWidth, int maxHeight, int thumbSize)
    : FMaxWidth(maxWidth), FMaxHeight(maxHeight), FThumbSize(thumbSize)
{
    // Each view sits at the index of its enumeration value, which is how Views() finds it.
    FViews[vtVestibular] = std::make_unique<TOrvoVestibularView>(this);
    FViews[vtOcclusar] = std::make_unique<TOrvoOccularView>(this);
    FViews[vtProfile] = std::make_unique<TOrvoProfileView>(this);
    FViews[vt12Hour] = std::make_unique<TOrvo12HourView>(this);
}

TOrvoViews::~TOrvoViews() = default;

void TOrvoViews::LoadResourceImage(Bitmap& bitmap, const std::string& resName, const PictureSource& repository) const
{
    std::optional<Bitmap> picture = repository.Picture(resName);
    if (!picture)
        throw EOrvoError("The [" + resName + "] resource is not available !");
    bitmap = *picture;
}

void TOrvoViews::LoadDefaults(const PictureSource& repository)
{
    LoadResourceImage(FNotAvailable, "NotAvailable", repository);
    for (auto& view : FViews)
        view->LoadDefaults(repository);
}

void TOrvoViews::InitTestImages()
{
    for (auto& view : FViews)
        for (TOrvoContourType type : kAllContourTypes) {
            TOrvoContour* contour = view->Contours(type);
            contour->SetIEBitmap(contour->DefaultIE());
        }
}

void TOrvoViews::EndUpdate()
{
    // Pairs may nest: with two open, the first call goes from 2 to 1 silently and the second
    // reaches 0 and announces. DoChange itself does not consult the counter.
    --FUpdateCount;
    if (FUpdateCount == 0)
        DoChange();
}

void TOrvoViews::Reset()
{
    FIsNewProject = false;
    // Each view announces its own reset, and that reaches this project's DoChange too.
    for (auto& view : FViews)
        view->Reset();
}

void TOrvoViews::SetActiveViewType(TOrvoViewType value)
{
    FActiveViewType = value;
    DoChange();
}

void TOrvoViews::ShowMessage(const QString& message) const
{
    if (!FMessageHandler)
        throw EOrvoError(message.toStdString());
    FMessageHandler(message);
}

void TOrvoViews::SaveProjectToFile(const QString& fileName)
{
    if (FBusyCursor)
        FBusyCursor(true);
    try {
        WriteProjectFile(*this, fileName);
    } catch (...) {
        if (FBusyCursor)
            FBusyCursor(false);
        throw;
    }
    // Set only once the write has returned, so a failed save leaves the flag alone.
    FIsSaved = true;
    if (FBusyCursor)
        FBusyCursor(false);
}

void TOrvoViews::LoadProjectFile(const QString& fileName)
{
    BeginUpdate();
    try {
        ReadProjectFile(*this, fileName);
    } catch (...) {
        // Keeps the counter balanced on failure; observers are told as well, since part of the
        // file may already be in the project.
        EndUpdate();
        throw;
    }
    // The flags come before EndUpdate so that its announcement already shows them.
    FIsLoaded = true;
    FIsSaved = true;
    FIsNewProject = false;
    EndUpdate();
}

std::unique_ptr<TOrvoViews> TOrvoViews::CreateBlank() const
{
    auto blank = std::make_unique<TOrvoViews>(FMaxWidth, FMaxHeight, FThumbSize);
    blank->FNotAvailable = FNotAvailable;
    for (TOrvoViewType type : kAllViewTypes)
        for (TOrvoContourType contourType : kAllContourTypes)
            blank->Views(type)->Contours(contourType)->SetDefaultIE(Views(type)->Contours(contourType)->DefaultIE());
    // The change and busy-cursor handlers are not copied, so loading into the blank does not reach
    // this project's observers.
    blank->FMessageHandler = FMessageHandler;
    blank->FAnnotationCheck = FAnnotationCheck;
    // A loader expects a reset project (stored layer indexes -1, as after New).
    blank->Reset();
    return blank;
}

void TOrvoViews::TakeOver(TOrvoViews& loaded)
{
    for (TOrvoViewType type : kAllViewTypes) {
        std::unique_ptr<TOrvoCustomView>& mine = FViews[std::size_t(type)];
        std::unique_ptr<TOrvoCustomView>& theirs = loaded.FViews[std::size_t(type)];
        // The handlers belong to whoever watches the project, not to the data.
        TNotifyEvent<TOrvoCustomView> viewHandler = mine->OnChange();
        // Handlers trade places before the views do, so the two exchanges cancel out: a handler on
        // `mine` moves to `theirs`, which then becomes `mine`.
        mine->SetOnChange(theirs->OnChange());
        theirs->SetOnChange(std::move(viewHandler));
        for (TOrvoContourType contourType : kAllContourTypes) {
            TOrvoContour* myContour = mine->Contours(contourType);
            TOrvoContour* theirContour = theirs->Contours(contourType);
            TNotifyEvent<TOrvoContour> contourHandler = myContour->OnChange();
            myContour->SetOnChange(theirContour->OnChange());
            theirContour->SetOnChange(std::move(contourHandler));
        }
        std::swap(mine, theirs);
        // Without this the view would go on announcing to, and asking for the active view of, the
        // project it left.
        mine->FViewList = this;
        theirs->FViewList = &loaded;
    }
    std::swap(FActiveViewType, loaded.FActiveViewType);
    std::swap(FPatientName, loaded.FPatientName);
    std::swap(FIsLoaded, loaded.FIsLoaded);
    std::swap(FIsSaved, loaded.FIsSaved);
    std::swap(FIsNewProject, loaded.FIsNewProject);
    DoChange();
}

void TOrvoViews::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

} // namespace orvo
