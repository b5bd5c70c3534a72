#include "model/orvo_views.h"

#include "model/picture_source.h"
#include "model/project_file.h"
#include "image/errors.h"

namespace orvo {

TOrvoViews::TOrvoViews(int maxWidth, int maxHeight, int thumbSize)
    : FMaxWidth(maxWidth), FMaxHeight(maxHeight), FThumbSize(thumbSize)
{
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
    --FUpdateCount;
    if (FUpdateCount == 0)
        DoChange();
}

void TOrvoViews::Reset()
{
    FIsNewProject = false;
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
        EndUpdate();
        throw;
    }
    FIsLoaded = true;
    FIsSaved = true;
    FIsNewProject = false;
    EndUpdate();
}

void TOrvoViews::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

} // namespace orvo
