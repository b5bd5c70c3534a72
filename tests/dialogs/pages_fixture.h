#pragma once
// What the pages' GUI tests share: the real main window with its project, the two pages as its
// children (as start-up makes them), a new project as the New command leaves it, scripted
// dialogs, and real X clicks at design positions.
#include "app/main_window.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "model/orvo_views.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/form_builder.h"

#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::testing {

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TOrvoViews& views() { return *main->ViewList(); }
    // The project as New leaves it: reset, every view and tooth off, named "New Patient".
    void newProject();
    // The screen position of a design point of a page (design pixels of the page, scaled once).
    static QPoint designPoint(const QWidget* page, int x, int y);
    // The screen position of the middle of a control.
    static QPoint middleOf(const QWidget* control);
    // A real click (XTEST) at a screen position.
    static void realClick(QPoint global);

    ScriptedUserDialogs dialogs;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmNewPatient> newPatient;
    std::unique_ptr<TfmLoadPatientImage> loadImages;
    QTemporaryDir files;
};

} // namespace orvo::testing
