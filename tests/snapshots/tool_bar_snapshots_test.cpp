// Snapshots from the real tool bar over the real main window: the list, the folders and file
// names, the picture against what Qt grabs of the windows, and a file that cannot be written.
#include "app/main_window.h"
#include "app/main_window_picker_host.h"
#include "app/image_library_link.h"
#include "image/jpeg_codec.h"
#include "image/qt/qimage_convert.h"
#include "model/orvo_views.h"
#include "platform/desktop/process_end.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/skin_button.h"
#include "skin/data_folder.h"
#include "workplace/snapshot_list.h"
#include "toolbar/tool_bar.h"
#include "workplace/wizard_pages.h"
#include "workplace/wizard_rules.h"
#include "dialogs/image_library_strip.h"
#include "model/orvo_custom_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace orvo {
namespace {

using namespace std::chrono_literals;

// Drives a tool bar, its main window and the image library through snapshots, previews and
// exports, with a temporary folder as DataFolder. The base fixture builds the windows and replaces
// the snapshot clock by its own variable, which starts at the time below, so dated folder names
// are known beforehand. A click first adds a snapshot to the list and the file follows, so tests
// wait for the files before they look at the disk. The derived fixture adds wizard pages that know
// just the library, and works Preview, Next, Back, Export and the mark boxes with mouse clicks.
const QDateTime kMarch5(QDate(2017, 3, 5), QTime(10, 0, 0));

// What the pickers ask of the tool bar, answered by nobody: these tests only open them.
class QuietPickerHosts : public ToothPickerHost, public ColorPickerHost {
public:
    TOrvoCustomView* CurrentView() const override { return nullptr; }
    int CurrentTooth() const override { return -1; }
    void SetCurrentTooth(int) override {}
    void EnableNext() override {}
    void SetColorButtonPictures(const QImage&, const QImage&, const QImage&) override {}
    void SetContourColor(Color) override {}
    void RefreshCurrentLayer() override {}
};

class ToolBarSnapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DataFolder outlives the test, so its value is kept here for TearDown to put back.
        previousDataFolder = DataFolder;
        DataFolder = QFile::encodeName(data.path()).toStdString();
        TfmMainOptions options;
        options.captureWait = 30ms;
        options.startDelay = 5ms;
        options.arguments = QStringList();
        main = std::make_unique<TfmMain>(nullptr, options);
        library = std::make_unique<TfmImageLibrary>(main.get());
        toolBar = std::make_unique<TfmToolBar>(*main);
        // The main window gets a plain pointer while the fixture keeps ownership, which is why
        // TearDown clears it before the tool bar is destroyed.
        main->SetToolBar(toolBar.get());
        toolBar->SetImageLibrary(std::make_unique<ImageLibraryLink>(library.get()));
        // The clock reads the member at the time of each call, so a test that changes now dates
        // the snapshots after it.
        toolBar->SetSnapshotClock([this] { return now; });
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), testing::kPatientWaitMs));
        // The view list is there only after the start timer has run, and setPatient below goes
        // through a view list, so the wait has to come first.
        ASSERT_TRUE(testing::waitUntil([&] { return toolBar->ViewList() != nullptr; })) << "the start timer";
        ASSERT_TRUE(testing::waitUntil([&] { return toolBar->isVisible(); }));
        ASSERT_TRUE(testing::syncWithServer()) << "the X server did not answer";
        setPatient("Smith");
    }
    void TearDown() override
    {
        // Files still being written belong under DataFolder and come from this tool bar, so they
        // are finished before either goes away.
        toolBar->WaitForSnapshotFiles();
        main->SetToolBar(nullptr);
        // Reverse order of construction: the tool bar was built on the main window and holds a
        // link to the library, and the library was built with the main window as its argument.
        toolBar.reset();
        library.reset();
        main.reset();
        DataFolder = previousDataFolder;
    }

    void setPatient(const QString& name) { main->ViewList()->SetPatientName(name); }
    // Take Screen Snapshot, clicked as a user clicks it, and the file written.
    void snapshot()
    {
        // The count before the click is the reference, so this works at any point of a run. A
        // failing ASSERT returns from this helper only; the test that called it goes on.
        const int before = toolBar->SnapShotList().Count();
        testing::clickAt(toolBar->btnPrint->mapToGlobal(toolBar->btnPrint->rect().center()));
        ASSERT_TRUE(testing::waitUntil([&] { return toolBar->SnapShotList().Count() == before + 1; }))
            << "the click reached Take Screen Snapshot";
        // The list grows before the file is complete, so the count alone does not show that the
        // file can be read. The events queued meanwhile are then handled before the test looks.
        toolBar->WaitForSnapshotFiles();
        QCoreApplication::processEvents();
    }
    // The date is fixed to kMarch5, so a test that moves the clock has to spell out its folder
    // itself.
    QString dayFolder(const QString& patientFolder) const { return data.filePath(patientFolder + "/2017-03-05"); }
    // Sorted by name, so results compare with a literal list. A folder that does not exist gives
    // an empty list.
    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Declared ahead of the windows and so destroyed after them, because its destructor removes
    // the folder from the disk.
    QTemporaryDir data;
    std::string previousDataFolder;
    QDateTime now = kMarch5;
    ScriptedUserDialogs dialogs;
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmImageLibrary> library;
    std::unique_ptr<TfmToolBar> toolBar;
};

TEST_F(ToolBarSnapshots, FirstSnapshotIsSnapshot1AndScreenShot0AndEnablesPreview)
{
    EXPECT_FALSE(toolBar->btnShowPrint->isEnabled()) << "disabled until the first snapshot";
    EXPECT_EQ(toolBar->btnPrint->toolTip(), "Take Screen Snapshot");
    snapshot();
    EXPECT_EQ(toolBar->SnapShotList().At(0).name, "Snapshot 1");
    // Names in the list count from 1 and file numbers from 0, so the first snapshot carries both.
    EXPECT_EQ(files(dayFolder("Smith")), QStringList{"_ScreenShot_0.jpg"});
    EXPECT_TRUE(toolBar->btnShowPrint->isEnabled());
    EXPECT_TRUE(dialogs.asked().empty());

    // What the file says about itself.
    const JpegMetadata m = readJpegMetadataFile(QFile::encodeName(dayFolder("Smith") + "/_ScreenShot_0.jpg").toStdString());
    const auto d = parseSnapshotDescription(m);
    ASSERT_TRUE(d) << m.comment;
    EXPECT_EQ(d->patient, "Smith");
    EXPECT_EQ(d->view, "none");
    EXPECT_EQ(d->taken, (DateTime{2017, 3, 5, 10, 0, 0}));
    // EXIF writes the date with colons too, so this is the same moment as d->taken in its text
    // form.
    EXPECT_EQ(m.dateTimeOriginal, "2017:03:05 10:00:00");
}

TEST_F(ToolBarSnapshots, FileNumbersCountPastFilesThatAreThere)
{
    QDir().mkpath(dayFolder("Smith"));
    for (const char* name : {"_ScreenShot_0.jpg", "_ScreenShot_1.jpg"}) {
        // Opened and closed without writing, each file stays at 0 bytes. A snapshot written over
        // one would give it a size, which the last check would see.
        QFile f(dayFolder("Smith") + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    snapshot();
    EXPECT_EQ(files(dayFolder("Smith")), (QStringList{"_ScreenShot_0.jpg", "_ScreenShot_1.jpg", "_ScreenShot_2.jpg"}));
    EXPECT_EQ(QFileInfo(dayFolder("Smith") + "/_ScreenShot_0.jpg").size(), 0) << "never replaced";
}

TEST_F(ToolBarSnapshots, TheFourthOfARunForAnotherPatientIsScreenShot3AndSnapshot4)
{
    // These use up file numbers 0 to 2 in Smith's folder. Jones's folder starts out empty, yet the
    // next file is number 3: the number follows the run of snapshots and does not restart with the
    // folder.
    for (int i = 0; i < 3; ++i)
        snapshot();
    setPatient("Jones");
    // Moves the clock on one day, so the expected folder changes in its date as well as in the
    // patient's name.
    now = now.addDays(1);
    snapshot();
    EXPECT_EQ(toolBar->SnapShotList().At(3).name, "Snapshot 4");
    EXPECT_EQ(files(data.filePath("Jones/2017-03-06")), QStringList{"_ScreenShot_3.jpg"});
    EXPECT_EQ(files(dayFolder("Smith")).size(), 3);
}

TEST_F(ToolBarSnapshots, ANameWithSeparatorsIsOneFolderAndNoNameNone)
{
    // The literal holds one slash and one backslash. Each becomes an underscore, so neither starts
    // a subfolder.
    setPatient("Dr/Who\\Else");
    snapshot();
    EXPECT_EQ(files(data.filePath("Dr_Who_Else/2017-03-05")), QStringList{"_ScreenShot_0.jpg"});
    // Without a name the patient level is dropped and the date folder lies directly in the data
    // folder. The file is number 1 since it is the second of the run.
    setPatient("");
    snapshot();
    EXPECT_EQ(files(data.filePath("2017-03-05")), QStringList{"_ScreenShot_1.jpg"});
    // Listing the top level shows that no folder named Dr and no placeholder for the missing name
    // was made as well.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"2017-03-05", "Dr_Who_Else"}));
}

TEST_F(ToolBarSnapshots, CloseRightAfterASnapshotEndsOnlyOnceItsFileIsWritten)
{
    // A value the handler is not expected to pass, so a close that never reaches the handler fails
    // the check for 0.
    int exitCode = -1;
    bool fileThere = false;
    // The file is looked for inside the handler, at the moment the process would end. A look after
    // btnCloseClick returns could find a file that was finished too late.
    const ScopedProcessEndHandler ending([&](int code) {
        exitCode = code;
        fileThere = QFileInfo(dayFolder("Smith") + "/_ScreenShot_0.jpg").isFile();
    });
    // Called directly and with no wait in between, because snapshot() would wait for the file and
    // hide the order under test.
    toolBar->btnPrintClick();
    toolBar->btnCloseClick();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(fileThere) << "the process must not end while a snapshot is still being written";
}

// The decoded snapshot against the main window and the tool bar as Qt grabs them, put together
// the way the screen shows them; JPEG may differ a little, mostly at sharp edges and saturated
// colours (where YCbCr clamps). A missing or misplaced window differs by far more.
void expectLooksLike(const Bitmap& shot, const QImage& expected)
{
    // A fatal failure here leaves the function before pixels are read by the coordinates of the
    // other picture.
    ASSERT_EQ(shot.width(), expected.width());
    ASSERT_EQ(shot.height(), expected.height());
    // Both pictures go to one format without alpha, so just the three colour channels are
    // compared.
    const QImage got = toQImage(shot).convertToFormat(QImage::Format_RGB32);
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    int worstBlock = 0;
    QPoint worstAt;
    constexpr int kBlock = 16;
    // Whole blocks only: a strip of up to 15 pixels at the right and bottom edges is left out.
    for (int by = 0; by + kBlock <= got.height(); by += kBlock)
        for (int bx = 0; bx + kBlock <= got.width(); bx += kBlock) {
            // Row 0 adds up the snapshot and row 1 the expected picture, per channel. The largest
            // sum is 256 * 255 = 65280, well inside an int.
            int sum[2][3] = {};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) {
                    const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
                    total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                    sum[0][0] += qRed(a), sum[0][1] += qGreen(a), sum[0][2] += qBlue(a);
                    sum[1][0] += qRed(b), sum[1][1] += qGreen(b), sum[1][2] += qBlue(b);
                }
            for (int c = 0; c < 3; ++c) {
                // Comparing averages lets JPEG noise inside a block cancel out, while a shifted or
                // missing window moves the average. The division truncates: sums 4351 apart give
                // 16 and pass the limit below, 4352 gives 17 and fails.
                const int d = std::abs(sum[0][c] - sum[1][c]) / (kBlock * kBlock);
                if (d > worstBlock) {
                    worstBlock = d;
                    worstAt = QPoint(bx, by);
                }
            }
        }
    EXPECT_LT(total / (double(got.width()) * got.height() * 3), 2.0) << "mean difference per channel";
    EXPECT_LE(worstBlock, 16) << "the largest difference of a 16 x 16 block's average, at " << worstAt.x() << ", "
                              << worstAt.y();
    // HasFailure covers the whole test so far, so an earlier failed check also leaves the two
    // pictures in the working directory.
    if (::testing::Test::HasFailure()) {
        got.save("snapshot-got.png");
        want.save("snapshot-want.png");
    }
}

// QWidget::grab renders a widget with its children, not whatever covers it on the screen, so the
// tool bar is grabbed apart and painted on top. The difference of the two global origins places it
// correctly wherever the main window stands.
QImage grabbedWindows(TfmMain& main, TfmToolBar& toolBar)
{
    QImage screen = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&screen);
    painter.drawImage(toolBar.mapToGlobal(QPoint()) - main.mapToGlobal(QPoint()), toolBar.grab().toImage());
    return screen;
}

TEST_F(ToolBarSnapshots, TheSnapshotIsTheWindowsAsQtGrabsThemWithAnOpenPicker)
{
    QuietPickerHosts hosts;
    // One object serves as both hosts, since it implements both interfaces.
    CreatePickers(*main, hosts, hosts);
    main->SelectColor();
    QWidget* picker = main->ColorPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    // The mouse away from the tool bar, so that no button shows hovered in one and not the other.
    testing::moveMouseTo(main->mapToGlobal(QPoint(main->width() - 10, main->height() / 2)));
    const QImage grabbed = grabbedWindows(*main, *toolBar);
    // Called directly, because the click in snapshot() would bring the mouse back over the button
    // and change its look after the grab.
    toolBar->btnPrintClick();
    toolBar->WaitForSnapshotFiles();
    const QString file = dayFolder("Smith") + "/_ScreenShot_0.jpg";
    // Read back from the disk, so encoding and writing are part of what is compared.
    const Bitmap shot = loadJpegFile(QFile::encodeName(file).toStdString());
    expectLooksLike(shot, grabbed);
    // The list keeps the exact picture the file was made of.
    EXPECT_EQ(toolBar->SnapShotList().At(0).picture.width(), main->width());

    // The picker shows in the snapshot: without it, its place looks different.
    main->CloseSelectColor();
    // Gives the X server time to handle the closing, so the picker is off the screen before the
    // second snapshot.
    ASSERT_TRUE(testing::syncWithServer()) << "the X server did not answer";
    snapshot();
    const Bitmap without = toolBar->SnapShotList().At(1).picture;
    const Bitmap with = toolBar->SnapShotList().At(0).picture;
    // The closed picker still knows its position and size, which mark the area to compare in both
    // pictures.
    const QRect place(picker->mapTo(main.get(), QPoint()), picker->size());
    int differing = 0;
    // Every fourth pixel each way is enough, one in 16. QRect::bottom() and right() are the last
    // row and column inside the rectangle, hence the <=.
    for (int y = place.top(); y <= place.bottom(); y += 4)
        for (int x = place.left(); x <= place.right(); x += 4)
            differing += !(with.pixel(x, y) == without.pixel(x, y));
    // A quarter of the sampled points must differ. A picker of 200 x 160 has 32000 / 16 = 2000
    // samples, so more than 500 are needed.
    EXPECT_GT(differing, place.width() * place.height() / 16 / 4) << "the picker's pixels are in the first snapshot";
}

TEST_F(ToolBarSnapshots, ASnapshotThatCannotBeSavedStaysInTheListAndIsToldOnceNamingTheFile)
{
    QFile blocker(data.filePath("Smith")); // a file where the patient's folder must go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    snapshot();
    ASSERT_TRUE(testing::waitUntil([&] { return !dialogs.asked().empty(); }));
    ASSERT_TRUE(testing::syncWithServer()); // a second message would have been queued by now
    EXPECT_EQ(toolBar->SnapShotList().Count(), 1);
    // Fatal, because the next check indexes the first message.
    ASSERT_EQ(dialogs.messageTexts().size(), 1) << "told once";
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QDir::toNativeSeparators(dayFolder("Smith") + "/_ScreenShot_0.jpg")))
        << dialogs.messageTexts()[0].toStdString();
    EXPECT_TRUE(toolBar->btnShowPrint->isEnabled()) << "the snapshot can still be looked at";

    // Once the folder can be made again, the next snapshot is saved and nothing more is said.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    snapshot();
    // The failed snapshot used up number 0, so the first file that reaches the disk is number 1.
    EXPECT_EQ(files(dayFolder("Smith")), QStringList{"_ScreenShot_1.jpg"});
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

} // namespace
} // namespace orvo

namespace orvo {
namespace {

// The wizard's view of the library (the pages are not open in these tests).
class LibraryOnlyPages : public WizardPages {
public:
    explicit LibraryOnlyPages(TfmImageLibrary& library) : m_library(library) {}
    // isHidden() tells whether the library itself was hidden, whatever its parent's state; open()
    // below uses isVisible(), which also needs the parents to be shown.
    bool LibraryVisible() const override { return !m_library.isHidden(); }
    bool PatientPageVisible() const override { return false; }
    bool PhotoPageVisible() const override { return false; }
    void CloseLibrary() override { m_library.close(); }
    void ClosePatientPage() override {}
    void ClosePhotoPage() override {}
    void StartPatientPage() override {}
    void StartPhotoPage() override {}

private:
    // Owned by the fixture. TearDown takes these pages out of the tool bar before the library is
    // destroyed, so no call arrives through a dead reference.
    TfmImageLibrary& m_library;
};

class ToolBarLibrary : public ToolBarSnapshots {
protected:
    void SetUp() override
    {
        // Has to run first, as it creates the library and the tool bar used below.
        ToolBarSnapshots::SetUp();
        pages = std::make_unique<LibraryOnlyPages>(*library);
        toolBar->SetWizardPages(pages.get());
    }
    void TearDown() override
    {
        toolBar->SetWizardPages(nullptr);
        ToolBarSnapshots::TearDown();
    }
    // A click on a hidden or disabled button would do nothing or land on another widget, and show
    // up later as a puzzling timeout, so the state is checked first.
    void press(SkinButton* button)
    {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        testing::clickAt(button->mapToGlobal(button->rect().center()));
    }
    bool open() const { return library->isVisible(); }
    // MarkCentre answers in the coordinates of imageLib, while clickAt wants a point on the
    // screen. The index counts from 0.
    QPoint markBox(int i) const { return library->imageLib->mapToGlobal(library->imageLib->MarkCentre(i)); }
    std::vector<SkinButton*> viewButtons() const
    {
        return {toolBar->btnFrontal, toolBar->btnProfile, toolBar->btnOcclusal, toolBar->btn12Hour};
    }

    std::unique_ptr<LibraryOnlyPages> pages;
};

TEST_F(ToolBarLibrary, PreviewTwiceOpensAndClosesWithTheViewButtonsDisabledWhileOpen)
{
    // Gives the tool bar a view to select when the library closes, which the last check relies on.
    main->ViewList()->Views(vtVestibular)->SetEnabled(true);
    snapshot();
    snapshot();
    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return open(); }));
    EXPECT_EQ(library->parentWidget(), main.get());
    EXPECT_EQ(library->imageLib->Count(), 2);
    // Index 1 of two: the library opens on the newest snapshot.
    EXPECT_EQ(library->imageLib->Current(), 1);
    EXPECT_EQ(main->BackImage(), "workForm");
    for (SkinButton* b : viewButtons())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(toolBar->btnNext->isEnabled());
    EXPECT_TRUE(toolBar->btnBack->isEnabled());
    EXPECT_EQ(toolBar->CurrentWizardState(), wizard_rules::WizardState::Library);

    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return !open(); }));
    EXPECT_EQ(toolBar->CurrentView(), main->ViewList()->Views(vtVestibular)) << "StartSelection: the first enabled view";
}

TEST_F(ToolBarLibrary, NextAndBackCloseTheLibraryAndASnapshotTakenMeanwhileAppearsOnReopening)
{
    snapshot();
    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return open(); }));
    press(toolBar->btnNext);
    ASSERT_TRUE(testing::waitUntil([&] { return !open(); }));

    // Taken with the library closed, so the count of 2 below shows that reopening picks up the
    // list as it is now.
    snapshot();
    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return open(); }));
    EXPECT_EQ(library->imageLib->Count(), 2);
    EXPECT_EQ(library->imageLib->Title(1), "Snapshot 2");
    press(toolBar->btnBack);
    ASSERT_TRUE(testing::waitUntil([&] { return !open(); }));
}

TEST_F(ToolBarLibrary, ExportShowsWhileSnapshotsAreMarkedAndWritesThem)
{
    for (int i = 0; i < 3; ++i)
        snapshot();
    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return open(); }));
    ASSERT_TRUE(testing::syncWithServer()) << "the X server did not answer";
    EXPECT_FALSE(toolBar->btnExport->isVisible()) << "nothing marked yet";
    EXPECT_TRUE(toolBar->btnShowPrint->isVisible());

    testing::clickAt(markBox(0));
    ASSERT_TRUE(testing::waitUntil([&] { return toolBar->btnExport->isVisible(); }));
    EXPECT_FALSE(toolBar->btnShowPrint->isVisible()) << "Export takes Preview's place";
    EXPECT_EQ(toolBar->btnExport->geometry(), toolBar->btnShowPrint->geometry());
    EXPECT_EQ(toolBar->btnExport->toolTip(), "Export Snapshots");
    // A second click on the same box takes the mark off again.
    testing::clickAt(markBox(0));
    ASSERT_TRUE(testing::waitUntil([&] { return !toolBar->btnExport->isVisible(); }));
    EXPECT_TRUE(toolBar->btnShowPrint->isVisible());

    // The middle snapshot is left out on purpose: the files come out as 1 and 3, so their numbers
    // follow the place in the list and not the count of exported pictures.
    testing::clickAt(markBox(0));
    testing::clickAt(markBox(2));
    // Export already shows after the first mark, so the wait needs the count too, or the second
    // click might not have been handled yet.
    ASSERT_TRUE(testing::waitUntil([&] { return library->MarkedCount() == 2 && toolBar->btnExport->isVisible(); }));
    press(toolBar->btnExport);
    ASSERT_TRUE(testing::waitUntil([&] { return !open(); }));
    const QString folder = data.filePath("Export Smith from 2017-03-05");
    EXPECT_EQ(files(folder), (QStringList{"Smith 1.jpg", "Smith 3.jpg"}));
    EXPECT_FALSE(toolBar->btnExport->isVisible());
    EXPECT_TRUE(toolBar->btnShowPrint->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(ToolBarLibrary, AnExportThatFailsIsReportedAndTheLibraryStaysOpen)
{
    snapshot();
    press(toolBar->btnShowPrint);
    ASSERT_TRUE(testing::waitUntil([&] { return open(); }));
    // A plain file with the name of the export folder keeps that folder from being made.
    QFile blocker(data.filePath("Export Smith from 2017-03-05"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::clickAt(markBox(0));
    ASSERT_TRUE(testing::waitUntil([&] { return toolBar->btnExport->isVisible(); }));
    press(toolBar->btnExport);
    ASSERT_TRUE(testing::waitUntil([&] { return !dialogs.asked().empty(); }));
    EXPECT_TRUE(open());
    // Export still showing means the mark was kept, so the user can try again.
    EXPECT_TRUE(toolBar->btnExport->isVisible());
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("Export Smith from 2017-03-05"));
}

} // namespace
} // namespace orvo
