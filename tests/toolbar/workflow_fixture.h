#pragma once
// What the tool bar's workflow tests share: the real main window and the real tool bar, a project
// built in the test (two views with small photos, drawings and lines, teeth 11 and 21 chosen),
// wizard pages that only record, scripted dialogs, and mouse drags on the drawing surface.
#include "app/main_window.h"
#include "model/orvo_views.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"
#include "toolbar/tool_bar.h"
#include "workplace/wizard_pages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::testing {

// Pages that are "open" while their flag is set; closing clears it, starting sets it.
class RecordingPages : public WizardPages {
public:
    bool library = false;
    bool patient = false;
    bool photo = false;
    QStringList calls;

    bool LibraryVisible() const override { return library; }
    bool PatientPageVisible() const override { return patient; }
    bool PhotoPageVisible() const override { return photo; }
    void CloseLibrary() override { library = false, calls << "CloseLibrary"; }
    void ClosePatientPage() override { patient = false, calls << "ClosePatientPage"; }
    void ClosePhotoPage() override { photo = false, calls << "ClosePhotoPage"; }
    void StartPatientPage() override { patient = true, calls << "StartPatientPage"; }
    void StartPhotoPage() override { photo = true, calls << "StartPhotoPage"; }
    // What a page does after the user changed the project on it (a name typed, a tooth ticked).
    void userEdited() const { Edited(); }
};

// What `orvo-project info` prints of the project file at `path` (a failure of the tool fails the test).
QByteArray projectInfo(const QString& path);

// The size of every picture of the test project.
inline constexpr int kPictureWidth = 300;
inline constexpr int kPictureHeight = 200;

class WorkflowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TOrvoViews* views() const { return main->ViewList(); }
    TOrvoCustomView* view(TOrvoViewType type) const { return views()->Views(type); }
    DrawingSurface* surface() const { return main->workArea; }

    // Vestibular and occlusal views enabled, each with a photo, an initial contour, a final
    // contour and lines; teeth 11 and 21 chosen in both. The photo and the initial contour are
    // active.
    void buildProject();
    // From the photo page (as after the pages), Next: the project is loaded and the first enabled
    // view is in calibration.
    void leavePhotoPage();
    // The widget position of a pixel of layer `index`'s picture.
    QPoint widgetPosOf(int index, QPoint picturePixel) const;
    // A drag with the left button through real mouse events on the surface.
    void drag(QPoint fromWidget, QPoint toWidget, int steps = 4);
    // Draws a selection over `pictureRect` of the calibration layer (layer 1) with the mouse.
    void drawSelection(const QRect& pictureRect);
    // Picks `tooth`, draws a box over `pictureRect` and presses Next.
    void calibrate(int tooth, const QRect& pictureRect);

    RecordingPages pages;
    ScriptedUserDialogs dialogs;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmToolBar> toolBar;
};

} // namespace orvo::testing
