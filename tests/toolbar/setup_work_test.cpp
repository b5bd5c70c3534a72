// The set-up pages in the real program hold work from the first change: a typed name, a ticked
// tooth or view and a loaded photo are asked about by Ctrl+Q, Close, New and Load, and Save keeps
// them as soon as there is a photo. New and Load close the snapshot library, so the wizard goes on
// from the patient page.
#include "app/main_window.h"
#include "app/startup.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "dialogs/new_patient_rules.h"
#include "model/orvo_views.h"
#include "platform/desktop/process_end.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/skin_button.h"
#include "skin/data_folder.h"
#include "toolbar/tool_bar.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace orvo::testing {
namespace {

// Both texts are compared whole, so the line break, the spaces and the blank before the
// exclamation mark count. New and Load ask the first, Ctrl+Q and Close the second.
const QString kNewQuestion = QStringLiteral("There is an active unsaved project !\nDo you want to continue ?");
const QString kCloseQuestion = QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?");
const char* const kPhoto = ORVO_TEST_DATA_DIR "/photos/Landscape_1.jpg";

// Gives screen coordinates, which are right only once the control is laid out and shown, so
// click() waits for visibility before calling this.
QPoint middleOf(const QWidget* control) { return control->mapToGlobal(control->rect().center()); }

// Each test gets a freshly started program whose data and desktop folders are temporary. The
// helpers act as a user would, through clicks, and then wait on the project or a page, so a step
// begins only when the one before has taken effect.
class SetUpWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && desktop.isValid());
        previousDataFolder = DataFolder;
        // DataFolder is global and has to point at the temporary folder before StartProgram runs.
        // The old value is kept above for TearDown.
        DataFolder = QFile::encodeName(data.path()).toStdString();
        StartupOptions options;
        options.splashWait = Milliseconds(10);
        options.desktop = desktop.path();
        program = StartProgram(options);
        main = static_cast<TfmMain*>(program.mainWindow());
        toolBar = program.find<TfmToolBar>();
        patientPage = program.find<TfmNewPatient>();
        photoPage = program.find<TfmLoadPatientImage>();
        ASSERT_TRUE(toolBar && patientPage && photoPage);
        // The tool bar can get its views and show New some time after StartProgram returns, so no
        // test may click before both hold.
        ASSERT_TRUE(waitUntil([&] { return toolBar->ViewList() != nullptr && toolBar->btnNew->isVisible(); }))
            << "the start timer";
    }
    // The global outlives the fixture; left as it is, it would name a temporary folder that is
    // deleted with this test.
    void TearDown() override { DataFolder = previousDataFolder; }

    TOrvoViews& project() const { return *main->ViewList(); }
    void click(QWidget* control)
    {
        // A failed ASSERT leaves only this helper, without clicking. The calling test is marked as
        // failed but runs on to its own next check.
        ASSERT_TRUE(waitUntil([&] { return control->isVisible(); }));
        clickAt(middleOf(control));
    }
    // New on a project that holds nothing to lose: no question, the patient page up.
    void startNew()
    {
        click(toolBar->btnNew);
        ASSERT_TRUE(waitUntil([&] { return patientPage->isVisible(); }));
    }
    void tickVestibular()
    {
        click(patientPage->chkVestibular);
        // Waits on the project, not on the tick box, so the caller knows the change has reached
        // the model.
        ASSERT_TRUE(waitUntil([&] { return project().Views(vtVestibular)->Enabled(); }));
    }
    // From the patient page with the vestibular view ticked: a photo loaded on the photo page.
    void loadPhoto()
    {
        click(toolBar->btnNext);
        ASSERT_TRUE(waitUntil([&] { return photoPage->isVisible(); }));
        // The file answer has to be queued before the click, because the click on the tile is what
        // opens the file dialog.
        dialogs.answerFile(QString::fromUtf8(kPhoto));
        click(photoPage->Tile(vtVestibular, ctImage));
        ASSERT_TRUE(waitUntil([&] { return project().Views(vtVestibular)->Contours(ctImage)->Inited(); }));
    }
    // The questions asked since the last call.
    QStringList questions()
    {
        // The texts are copied before clear() empties the record, so two calls in a row give the
        // questions once and then an empty list.
        const QStringList texts = dialogs.messageTexts();
        dialogs.clear();
        return texts;
    }

    QTemporaryDir data;
    QTemporaryDir desktop;
    std::string previousDataFolder;
    ScriptedUserDialogs dialogs;
    // Empty until the program asks to end, then the code it asked to end with. Tests reset it
    // before they look for another end.
    std::optional<int> exitCode;
    // Records the end of the process, so a test can carry on after Ctrl+Q or Close. It writes to
    // exitCode and must therefore be declared after it.
    ScopedProcessEndHandler observeEnd{[this](int code) { exitCode = code; }};
    // Members are destroyed in reverse order, so the program goes before the dialogs, the end
    // handler and the folders declared above it.
    ProgramWindows program;
    TfmMain* main = nullptr;
    TfmToolBar* toolBar = nullptr;
    TfmNewPatient* patientPage = nullptr;
    TfmLoadPatientImage* photoPage = nullptr;
};

// Makes one change at a time on a blank project and tries all four commands on it. Answering Yes
// to New at the end of a round gives the next case its blank project.
TEST_F(SetUpWork, EachChangeOnThePagesIsAskedAboutByCtrlQCloseNewAndLoad)
{
    startNew();
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions(), QStringList{}) << "nothing done on the pages yet";
    EXPECT_EQ(exitCode, 0);
    // Without this reset, the code from the quit above would still be there when the loop checks
    // that Cancel kept the program running.
    exitCode.reset();

    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a typed name",
         [this] {
             QTest::keyClicks(patientPage->edPatientName, QStringLiteral("Smith"));
             // Only the end of the name is compared, so text already in the field before the
             // typing does no harm.
             ASSERT_TRUE(project().PatientName().endsWith(QStringLiteral("Smith")));
         }},
        {"a ticked tooth",
         [this] {
             click(patientPage->FindComponent(ToothLedName(11)));
             ASSERT_TRUE(waitUntil([&] { return project().Views(vtVestibular)->GetTeethByIndex(11)->Enabled(); }));
         }},
        {"a ticked view", [this] { tickVestibular(); }},
        {"a loaded photo",
         [this] {
             // The photo case needs a ticked view first, since loadPhoto() clicks the tile of the
             // vestibular view.
             tickVestibular();
             dialogs.clear();
             loadPhoto();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        dialogs.clear();
        const QString name = project().PatientName();

        // One answer is queued ahead of each command: Cancel, Cancel, No, No. The work has to
        // survive each of them, or the next command would have nothing to ask about, and the list
        // below would hold fewer than four questions.
        dialogs.answer(DialogButton::Cancel);
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        dialogs.answer(DialogButton::Cancel);
        click(toolBar->btnClose);
        dialogs.answer(DialogButton::No);
        click(toolBar->btnNew);
        dialogs.answer(DialogButton::No);
        click(toolBar->btnLoad);
        EXPECT_EQ(questions(), (QStringList{kCloseQuestion, kCloseQuestion, kNewQuestion, kNewQuestion}));
        EXPECT_FALSE(exitCode.has_value()) << "Cancel keeps the program running";
        EXPECT_EQ(project().PatientName(), name) << "No keeps the work";
        EXPECT_TRUE(patientPage->isVisible() || photoPage->isVisible()) << "and the page it is on";

        // Yes drops it: a blank project on the patient page, which asks nothing.
        dialogs.answer(DialogButton::Yes);
        click(toolBar->btnNew);
        // The photo case starts this step from the photo page, so that page must be seen to close
        // as well.
        ASSERT_TRUE(waitUntil([&] { return patientPage->isVisible() && !photoPage->isVisible(); }));
        EXPECT_EQ(questions(), QStringList{kNewQuestion});
        EXPECT_EQ(project().PatientName(), QStringLiteral("New Patient"));
    }
    // An answer left over would mean that a dialog expected above never opened.
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

// Follows the Save button through the set-up: a name and a ticked view leave it disabled, and the
// photo enables it. The saved file is then loaded over a blank project to show what it kept.
TEST_F(SetUpWork, SaveIsOfferedOnceThereIsAPhotoAndKeepsTheSetUp)
{
    startNew();
    ASSERT_FALSE(toolBar->btnSave->isEnabled()) << "nothing to save before the first project";
    QTest::keyClicks(patientPage->edPatientName, QStringLiteral("Smith"));
    tickVestibular();
    EXPECT_FALSE(toolBar->btnSave->isEnabled()) << "no photo yet";
    loadPhoto();
    EXPECT_TRUE(toolBar->btnSave->isEnabled()) << "the project holds a photo";

    const QString file = QDir(data.path()).filePath(QStringLiteral("setup.cnt"));
    dialogs.answerFile(file);
    click(toolBar->btnSave);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(file); }));
    // Clears the record of the save, so the next check sees only what Close asks.
    dialogs.clear();
    click(toolBar->btnClose);
    EXPECT_EQ(questions(), QStringList{}) << "saved: nothing to lose";
    EXPECT_EQ(exitCode, 0);
    exitCode.reset();

    // The saved set-up comes back as a project of its own.
    click(toolBar->btnNew);
    ASSERT_TRUE(waitUntil([&] { return patientPage->isVisible(); }));
    dialogs.answerFile(file);
    click(toolBar->btnLoad);
    // Load is finished for this test when the tool bar shows the vestibular view; the name and the
    // photo are read only after that.
    ASSERT_TRUE(waitUntil([&] { return toolBar->CurrentView() == project().Views(vtVestibular); }));
    EXPECT_TRUE(project().PatientName().endsWith(QStringLiteral("Smith")));
    EXPECT_TRUE(project().Views(vtVestibular)->Contours(ctImage)->Inited());
    EXPECT_EQ(questions(), QStringList{}) << "New after a save, and Load over the blank project, ask nothing";
}

// The project is saved first, so New and Load run without a question and the test can look at the
// library window alone.
TEST_F(SetUpWork, NewAndLoadCloseTheSnapshotLibrary)
{
    // A project on disk to load, and a snapshot to show.
    startNew();
    tickVestibular();
    loadPhoto();
    const QString file = QDir(data.path()).filePath(QStringLiteral("library.cnt"));
    dialogs.answerFile(file);
    click(toolBar->btnSave);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(file); }));
    click(toolBar->btnPrint);
    // The button that shows the library becomes enabled once there is a snapshot, so this wait
    // also proves that the snapshot was taken.
    ASSERT_TRUE(waitUntil([&] { return toolBar->btnShowPrint->isEnabled(); }));
    auto* library = main->findChild<QWidget*>(QStringLiteral("fmImageLibrary"));
    // The library is looked up by its object name, and a null result has to stop the test here
    // because the pointer is used below.
    ASSERT_NE(library, nullptr);

    struct Case {
        const char* what;
        std::function<void()> command;
        std::function<bool()> shown; // what the command shows once the library is gone
    };
    const Case cases[] = {
        {"New", [&] { click(toolBar->btnNew); }, [&] { return patientPage->isVisible(); }},
        {"Load",
         [&] {
             dialogs.answerFile(file);
             click(toolBar->btnLoad);
         },
         [&] { return toolBar->CurrentView() == project().Views(vtVestibular); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The library is opened again for each case, because the command before it has closed it.
        click(toolBar->btnShowPrint);
        ASSERT_TRUE(waitUntil([&] { return library->isVisible(); }));
        c.command();
        // Both conditions must hold at the same moment: the command has shown its result and the
        // library is hidden.
        ASSERT_TRUE(waitUntil([&] { return c.shown() && !library->isVisible(); })) << "the library closed";
    }

    // After New the wizard goes on from the patient page: its first Next opens the photo page.
    click(toolBar->btnShowPrint);
    ASSERT_TRUE(waitUntil([&] { return library->isVisible(); }));
    click(toolBar->btnNew);
    ASSERT_TRUE(waitUntil([&] { return patientPage->isVisible() && !library->isVisible(); }));
    tickVestibular();
    EXPECT_TRUE(toolBar->btnNext->isEnabled());
    click(toolBar->btnNext);
    EXPECT_TRUE(waitUntil([&] { return photoPage->isVisible(); }));
    // Nothing in this test has cleared the record, so the empty list covers all its steps, from
    // the first New to the last Next.
    EXPECT_EQ(questions(), QStringList{});
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

} // namespace
} // namespace orvo::testing
