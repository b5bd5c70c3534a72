#pragma once
// TfmLoadPatientImage — the second page of a project's set-up: per view one tile for the patient
// photo and four for the drawings (initial, orthodontic, final contour, reference lines).
// Clicking an enabled tile asks for a picture file and puts it into the project at once: a photo
// is trimmed against its most frequent colour and fixes the view's crop rectangle, to which the
// view's drawings are cut, so that all of them compose at one size.
//
// A file that cannot be read as a picture is refused with a message that names the file and the
// reason; the tile and the project stay as they were.
//
// Created once at start-up, hidden; the tool bar makes it a child of the main window and calls
// StartToolBar, which centres it on the main window and shows it.
#include "dialogs/load_patient_image_tile.h"
#include "model/orvo_types.h"
#include "platform/widgets/form_builder.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

namespace orvo {

class ImageControl;
class TOrvoContour;
class TOrvoViews;

// What the page asks of the tool bar.
class LoadPatientImageHost {
public:
    virtual ~LoadPatientImageHost() = default;
    // The open dialog has appeared: the tool bar window goes always-on-top, to the top, keeping
    // its place and size, so it is not lost behind the dialog and the page.
    virtual void KeepToolBarOnTop() = 0;
};

class TfmLoadPatientImage : public QWidget {
    Q_OBJECT

public:
    // `viewList` is the project the page edits (the main window's); it must outlive the page.
    explicit TfmLoadPatientImage(TOrvoViews& viewList, QWidget* owner = nullptr);
    ~TfmLoadPatientImage() override;

    void SetHost(LoadPatientImageHost* host) { m_host = host; }

    // ---- design ---------------------------------------------------------------------------------
    ImageControl* imgUploadBackGround = nullptr;
    // The tiles by view and contour.
    std::array<std::array<PatientImageTile*, kContourTypeCount>, kViewTypeCount> FImageList{};

    PatientImageTile* Tile(TOrvoViewType view, TOrvoContourType contour) const
    {
        return FImageList.at(std::size_t(view)).at(std::size_t(contour));
    }
    QWidget* FindComponent(const QString& name) const;

    // Every tile from the project, then the page shown, centred on its parent.
    void StartToolBar();

    // ---- handlers ---------------------------------------------------------------------------------
    void imgFrontalClick(PatientImageTile* Sender);
    void imgFrontalMouseEnter(PatientImageTile* Sender);
    void imgFrontalMouseLeave(PatientImageTile* Sender);
    void openImageShow();

signals:
    // A picture went into the project from this page: from now on it holds work that is not
    // saved.
    void projectEdited();

private:
    struct TilePlace {
        TOrvoViewType view;
        TOrvoContourType contour;
    };
    std::optional<TilePlace> PlaceOf(const PatientImageTile* tile) const;
    TOrvoContour* ContourOf(const TilePlace& place) const;
    // Reads, trims and stores one picture. Returns whether the project took it.
    bool LoadImageFile(PatientImageTile* Tile, const QString& FileName);
    void LoadTile(const TilePlace& place);

    TOrvoViews& FViewList;
    LoadPatientImageHost* m_host = nullptr;
    FormControls m_controls;
    // Where the open dialog starts: the folder of the last picture chosen.
    QString m_lastFolder;
};

} // namespace orvo
