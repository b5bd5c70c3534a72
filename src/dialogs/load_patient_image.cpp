/*
 * Builds a page of picture tiles from a design table and ties each tile to one contour of the
 * project. StartToolBar fills the tiles from the project, then centres and shows the page. A click
 * on an enabled tile opens the file dialog and passes the chosen file to LoadImageFile, which
 * reads it, lets StoreLoadedPicture decide what the project takes and brings the affected tiles
 * into line. The signal projectEdited is emitted only after a picture was stored.
 */
#include "dialogs/load_patient_image.h"

#include "dialogs/load_patient_image_design.h"
#include "dialogs/load_patient_image_rules.h"
#include "model/orvo_views.h"
#include "image/adjust.h"
#include "image/errors.h"
#include "image/qt/photo_import.h"
#include "platform/desktop/event_guard.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/widgets/image_control.h"
#include "skin/image_provider.h"

#include <QFileInfo>
#include <QPalette>

namespace orvo {

namespace {

// The standard face colour of the forms.
constexpr QRgb kBtnFace = 0xFFF0F0F0;

QWidget* makeTile(const ControlRow&, QWidget* parent)
{
    return new PatientImageTile(parent);
}

} // namespace

TfmLoadPatientImage::TfmLoadPatientImage(TOrvoViews& viewList, QWidget* owner) : QWidget(owner), FViewList(viewList)
{
    setObjectName(QStringLiteral("fmLoadPatientImage"));
    setWindowTitle(QStringLiteral("Load patient images"));
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor::fromRgba(kBtnFace));
    setPalette(face);
    // A child widget does not fill its background by default, so without this the palette colour
    // set above would not show.
    setAutoFillBackground(true);

    BuildOptions options;
    options.custom = makeTile;
    m_controls = BuildForm(this, load_patient_image_design::Controls(), options);

    // The page is as large as its background picture, which the repository scaled already.
    imgUploadBackGround = m_controls.get<ImageControl>("imgUploadBackGround");
    // Widget geometry is in device-independent pixels, so the pixel count alone would be too large
    // on a scaled screen: 1712 pixels at ratio 1.5 give a page 1141 wide.
    const QSize background = imgUploadBackGround->picture().isNull()
                                 ? FormSize(load_patient_image_design::kWidth, load_patient_image_design::kHeight)
                                 : imgUploadBackGround->picture().deviceIndependentSize().toSize();
    imgUploadBackGround->resize(background);
    resize(background);

    for (TOrvoViewType view : kAllViewTypes)
        for (TOrvoContourType contour : kAllContourTypes) {
            // The lookup goes by name, so each name TileName returns must also be a row of
            // Controls().
            auto* tile = m_controls.get<PatientImageTile>(load_patient_image_design::TileName(view, contour));
            FImageList[std::size_t(view)][std::size_t(contour)] = tile;
            // The tile is captured by value because the loop variable is gone when the signal
            // fires.
            connect(tile, &PatientImageTile::clicked, this, [this, tile] {
                runGuarded(this, [&] { imgFrontalClick(tile); });
            });
            connect(tile, &PatientImageTile::mouseEntered, this, [this, tile] { imgFrontalMouseEnter(tile); });
            connect(tile, &PatientImageTile::mouseLeft, this, [this, tile] { imgFrontalMouseLeave(tile); });
        }
    hide();
}

TfmLoadPatientImage::~TfmLoadPatientImage() = default;

QWidget* TfmLoadPatientImage::FindComponent(const QString& name) const
{
    return m_controls.find(name.toStdString());
}

// Compares pointers, so a tile that is not one of the page's own gives nullopt, and LoadImageFile
// then stops before reading the file.
std::optional<TfmLoadPatientImage::TilePlace> TfmLoadPatientImage::PlaceOf(const PatientImageTile* tile) const
{
    for (TOrvoViewType view : kAllViewTypes)
        for (TOrvoContourType contour : kAllContourTypes)
            if (Tile(view, contour) == tile)
                return TilePlace{view, contour};
    return std::nullopt;
}

TOrvoContour* TfmLoadPatientImage::ContourOf(const TilePlace& place) const
{
    // Looked up afresh on each call; the page keeps no contour pointers between calls.
    return FViewList.Views(place.view)->Contours(place.contour);
}

void TfmLoadPatientImage::LoadTile(const TilePlace& place)
{
    const TOrvoContour& contour = *ContourOf(place);
    PatientImageTile* tile = Tile(place.view, place.contour);
    const TileLook look = TileLookOf(contour);
    Bitmap picture;
    // Greying touches only the placeholder just loaded, never a contour's own picture.
    if (look.ownPicture) {
        picture = contour.IEBitmap();
    } else {
        LoadPicture(picture, PlaceholderName(place.view, place.contour));
        if (look.greyed)
            changeSaturation(picture, kGreyedSaturation);
    }
    tile->setPicture(picture);
    tile->setEnabled(look.enabled);
    tile->setBackgroundStyle(look.style);
}

void TfmLoadPatientImage::StartToolBar()
{
    // Every tile is read again on every call. PatientImageTile::setPicture skips the scaling for
    // pixels it already holds, which keeps a repeated call cheap.
    for (TOrvoViewType view : kAllViewTypes)
        for (TOrvoContourType contour : kAllContourTypes)
            LoadTile(TilePlace{view, contour});
    // The position is relative to the parent: a parent 1920 wide and a page 1141 wide give x =
    // 389. Without a parent the page stays where it is.
    if (QWidget* main = parentWidget())
        move((main->width() - width()) / 2, (main->height() - height()) / 2);
    show();
    raise();
}

void TfmLoadPatientImage::imgFrontalClick(PatientImageTile* Sender)
{
    // Qt sends no mouse clicks to a disabled widget, but this handler is public and can also be
    // called directly.
    if (!Sender->isEnabled())
        return;
    FileRequest request;
    request.mode = FileRequest::Mode::OpenImage;
    request.title = QString::fromLatin1(kOpenImageTitle);
    request.filter = ImageOpenFilter();
    request.initialFolder = m_lastFolder;
    request.owner = this;
    request.onShow = [this] { openImageShow(); };
    const std::optional<QString> fileName = userDialogs().chooseFile(request);
    if (!fileName)
        return;
    // Remembered before the file is read, so the next dialog starts in this folder even if the
    // loading fails.
    m_lastFolder = QFileInfo(*fileName).absolutePath();
    LoadImageFile(Sender, *fileName);
}

bool TfmLoadPatientImage::LoadImageFile(PatientImageTile* Tile, const QString& FileName)
{
    const std::optional<TilePlace> place = PlaceOf(Tile);
    if (!place)
        return false;
    // A file that is no readable picture changes nothing: the tile keeps what it shows and the
    // contour keeps its picture.
    Bitmap loaded;
    // Only ImageError becomes a message here. Any other exception leaves this method and, after a
    // click, travels up to the runGuarded call around the handler.
    try {
        loaded = importPhoto(FileName);
    } catch (const ImageError& error) {
        showErrorBox(QString::fromUtf8(error.what()), this);
        return false;
    }

    const StoreOutcome outcome = StoreLoadedPicture(*ContourOf(*place), loaded);
    switch (outcome.kind) {
    case StoreOutcome::Kind::Refused:
        // The tile still shows the picture it had.
        showMessage(QString::fromLatin1(kChangeWorkImagesMessage), QStringLiteral("Information"), this);
        return false;
    // Reached when the contour was disabled after LoadTile last set the tile's state. The project
    // is unchanged, so no projectEdited follows.
    case StoreOutcome::Kind::NotEnabled:
        Tile->setPicture(outcome.picture);
        return false;
    case StoreOutcome::Kind::Stored:
        break;
    }
    // Read after the store, because storing a photo sets this rectangle. The contours listed in
    // cutDrawings are cut already, and their tiles get the same cut here; the list is empty when a
    // drawing was loaded.
    const Rect& cropRect = FViewList.Views(place->view)->CropRect();
    for (TOrvoContourType cut : outcome.cutDrawings) {
        PatientImageTile* drawingTile = this->Tile(place->view, cut);
        drawingTile->setPicture(CutToCropRect(drawingTile->picture(), cropRect));
    }
    Tile->setPicture(outcome.picture);
    emit projectEdited();
    return true;
}

void TfmLoadPatientImage::imgFrontalMouseEnter(PatientImageTile* Sender)
{
    Sender->setBackgroundStyle(HoverStyle(Sender->backgroundStyle(), true));
}

void TfmLoadPatientImage::imgFrontalMouseLeave(PatientImageTile* Sender)
{
    Sender->setBackgroundStyle(HoverStyle(Sender->backgroundStyle(), false));
}

void TfmLoadPatientImage::openImageShow()
{
    // The host is optional: until SetHost is called the pointer is null and the dialog opens
    // without this step.
    if (m_host)
        m_host->KeepToolBarOnTop();
}

} // namespace orvo
