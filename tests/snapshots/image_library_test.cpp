// The snapshot library with real windows and real X input: thumbnails, the preview's fit, zoom
// and drag, the export marks and the export itself.
#include "dialogs/image_library.h"
#include "dialogs/image_library_export.h"
#include "dialogs/image_library_strip.h"
#include "dialogs/image_library_view.h"

#include "image/jpeg_codec.h"
#include "image/qt/qimage_convert.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/form_builder.h"
#include "skin/data_folder.h"
#include "skin/geometry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace orvo {
namespace {

using testing::clickAt;
using testing::moveMouseTo;
using testing::pressMouseAt;
using testing::releaseMouseAt;
using testing::waitUntil;

// A snapshot-sized picture of one colour with a white square, so each is told apart.
Bitmap shotPicture(QColor colour, QSize size = {1920, 1080})
{
    // The white square covers x and y from 100 to 299, so the pixel (1000, 600) that the export
    // test reads has the plain colour. The painter is a temporary that ends with its statement, so
    // the drawing is finished before the image is converted.
    QImage image(size, QImage::Format_RGBX8888);
    image.fill(colour);
    QPainter(&image).fillRect(100, 100, 200, 200, Qt::white);
    return fromQImage(image);
}

// The number goes into both the title and the seconds of the time taken: shot(2, ...) is "Snapshot
// 2", taken at 10:00:02. No two entries therefore carry the same metadata, and an export that
// mixed them up would fail the comparison.
Snapshot shot(int number, QColor colour)
{
    return Snapshot{QStringLiteral("Snapshot %1").arg(number), shotPicture(colour),
                    describeSnapshot({"Orvo Divuvev", "2.4.0", "Smith", "Vestibular", {2017, 3, 5, 10, 0, number}})};
}

const QDate kMarch5{2017, 3, 5};

// Each test gets a shown main window, a library inside it that is still hidden, three entries and
// an empty data folder of its own. Tests may append to the entries before calling open(), which is
// what hands them to the library.
class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a frame the geometry set next is the whole window, so positions computed from it
        // match the screen. The flag comes before showing because changing window flags hides a
        // widget.
        main.setWindowFlag(Qt::FramelessWindowHint);
        main.setGeometry(WorkAreaLeft, WorkAreaTop, WorkAreaWidth, WorkAreaHeight);
        ASSERT_TRUE(testing::showAndWait(&main));
        library = std::make_unique<TfmImageLibrary>();
        // Given a parent this way the library is a child widget, not a window of its own, and its
        // geometry is in the main window's coordinates. That is why the centring check compares it
        // with main.rect().
        library->setParent(&main);
        entries = {shot(1, Qt::red), shot(2, Qt::darkGreen), shot(3, Qt::blue)};
        previousDataFolder = DataFolder;
        // The export reads this global, so each test points it at its temporary folder and
        // TearDown puts the old value back for the tests that follow.
        DataFolder = QFile::encodeName(data.path()).toStdString();
    }
    void TearDown() override { DataFolder = previousDataFolder; }

    // The list must be set before StartToolBar shows the library. Clicks go to real screen
    // positions, so a test can only send them once the library and its preview are visible, which
    // this waits for.
    void open()
    {
        library->SetImageList(entries);
        library->StartToolBar();
        ASSERT_TRUE(waitUntil([&] { return library->isVisible() && library->imageView->isVisible(); }));
        testing::showAndWait(library.get());
    }
    QPoint global(QWidget* w, QPoint local) const { return w->mapToGlobal(local); }
    QPoint stripCell(int i) const { return global(library->imageLib, library->imageLib->CellCentre(i)); }
    QPoint markBox(int i) const { return global(library->imageLib, library->imageLib->MarkCentre(i)); }
    // The expected placement comes from the same fitting function the zoom tests check by numbers,
    // applied to the preview's actual size. Use it after open(), when the preview has been laid
    // out.
    Placement fitOf(int i) const
    {
        return FitPlacement(library->imageView->size(), QSize(entries[i].picture.width(), entries[i].picture.height()));
    }
    // Compares all pixels, which identifies the entry because each one has its own colour.
    bool showing(int i) const { return library->imageView->picture() == toQImage(entries[i].picture); }

    QWidget main;
    // Declared after main so that it is destroyed first: it then takes itself off the parent's
    // list of children, and main does not delete it a second time.
    std::unique_ptr<TfmImageLibrary> library;
    SnapshotEntries entries;
    QTemporaryDir data;
    std::string previousDataFolder;
    // Stands in for the user's dialogs and records them, so a test can check what was asked or
    // reported without anything waiting for an answer.
    ScriptedUserDialogs dialogs;
};

TEST_F(ImageLibraryTest, ThreeSnapshotsThreeTitledThumbnailsTheNewestSelectedAndFitted)
{
    EXPECT_FALSE(library->isVisible()) << "hidden from start-up";
    EXPECT_EQ(library->windowTitle(), "Image Library");
    open();
    EXPECT_EQ(library->size(), FormSize(976, 656));
    EXPECT_EQ(library->geometry().center(), main.rect().center()) << "centred on the main window";
    ASSERT_EQ(library->imageLib->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(library->imageLib->Title(i), QStringLiteral("Snapshot %1").arg(i + 1));
    // Indices count from 0 while titles count from 1, so the newest of three is index 2, "Snapshot
    // 3".
    EXPECT_EQ(library->imageLib->Current(), 2);
    EXPECT_TRUE(library->imageLib->IsSelected(2));
    EXPECT_FALSE(library->imageLib->IsSelected(0));
    EXPECT_TRUE(showing(2));
    EXPECT_EQ(library->imageView->placement(), fitOf(2));
    EXPECT_EQ(library->MarkedCount(), 0) << "nothing is marked on opening";
    EXPECT_TRUE(library->Label1->isVisible());
    EXPECT_EQ(library->Label1->text(), "Select All Screenshots");

    // The thumbnail shows the snapshot: red around the cell's middle of the first one.
    const QImage strip = library->imageLib->viewport()->grab().toImage();
    // The sample lies three pixels inside the bottom-right corner of the thumbnail. The white
    // square is near the top left of the snapshot, so shrinking it cannot bring white there.
    const QRect picture = library->imageLib->PictureRect(0);
    EXPECT_EQ(QColor(strip.pixel(picture.right() - 3, picture.bottom() - 3)), QColor(Qt::red));
}

TEST_F(ImageLibraryTest, ClickingAThumbnailShowsItFittedWithZoomReset)
{
    open();
    const QPoint inView = global(library->imageView, {475, 250});
    pressMouseAt(inView, 4); // a wheel notch: zoomed in
    releaseMouseAt(inView, 4);
    // The zoom has to be seen to change first. All three pictures have the same size and so the
    // same fit, and without a real zoom the later check would pass even if nothing were reset.
    ASSERT_TRUE(waitUntil([&] { return library->imageView->placement().zoom > fitOf(2).zoom; }));

    clickAt(stripCell(0));
    ASSERT_TRUE(waitUntil([&] { return showing(0); }));
    EXPECT_EQ(library->imageView->placement(), fitOf(0));
    EXPECT_EQ(library->imageLib->Current(), 0);
    EXPECT_TRUE(library->imageLib->IsSelected(0));
    EXPECT_FALSE(library->imageLib->IsSelected(2)) << "a plain click selects that one alone";
    // A click beside the thumbnails keeps one selected.
    clickAt(global(library->imageLib, {library->imageLib->width() - 5, 20}));
    EXPECT_TRUE(library->imageLib->IsSelected(0));
}

TEST_F(ImageLibraryTest, WheelZoomsAroundTheMouseAndDragMovesThePicture)
{
    open();
    const QPoint local(520, 300);
    // The picture point under the mouse at the fitted zoom is the reference for the whole test:
    // zooming in, zooming out and dragging must all keep it under the mouse.
    const QPointF before = library->imageView->PictureAt(local);
    const double fitZoom = library->imageView->placement().zoom;
    for (int notch = 1; notch <= 3; ++notch) {
        pressMouseAt(global(library->imageView, local), 4);
        releaseMouseAt(global(library->imageView, local), 4);
        // Each notch multiplies the zoom by 1.25, so three give 1.953 times the fit. The small
        // allowance lets a value that is equal but for rounding pass.
        ASSERT_TRUE(waitUntil([&] { return library->imageView->placement().zoom > fitZoom * std::pow(1.25, notch) - 1e-9; }));
        const QPointF after = library->imageView->PictureAt(local);
        EXPECT_NEAR(after.x(), before.x(), 0.01) << notch;
        EXPECT_NEAR(after.y(), before.y(), 0.01) << notch;
    }
    // Back towards the user: out again.
    pressMouseAt(global(library->imageView, local), 5);
    releaseMouseAt(global(library->imageView, local), 5);
    // One notch back leaves 1.25 * 1.25 = 1.5625 times the fit. The bound is from above, since the
    // zoom comes down to it from 1.953.
    ASSERT_TRUE(waitUntil([&] { return library->imageView->placement().zoom < fitZoom * 1.25 * 1.25 + 1e-9; }));

    // Taken after the zooming, because zooming around a point moves the offset too. At this zoom
    // the picture overhangs the view far enough for the drag not to be stopped at an edge.
    const QPointF offset = library->imageView->placement().offset;
    pressMouseAt(global(library->imageView, local));
    moveMouseTo(global(library->imageView, local + QPoint(-30, -20)));
    // The second move goes on from the first, and the result must be the distance from the press,
    // (-60, -40), not the sum of both positions, (-90, -60).
    moveMouseTo(global(library->imageView, local + QPoint(-60, -40)));
    releaseMouseAt(global(library->imageView, local + QPoint(-60, -40)));
    ASSERT_TRUE(waitUntil([&] { return library->imageView->placement().offset != offset; }));
    EXPECT_EQ(library->imageView->placement().offset, offset + QPointF(-60, -40));
    // What lay under the mouse went with it.
    const QPointF carried = library->imageView->PictureAt(local + QPoint(-60, -40));
    EXPECT_NEAR(carried.x(), before.x(), 0.01);
    EXPECT_NEAR(carried.y(), before.y(), 0.01);
}

TEST_F(ImageLibraryTest, MarksByClicksInTheirBoxesAndSelectAll)
{
    open();
    // The signal's argument is the number of marked snapshots, not the index clicked: unmarking
    // index 1 below, with index 0 still marked, reports 1.
    QSignalSpy marks(library.get(), &TfmImageLibrary::MarksChanged);
    clickAt(markBox(1));
    ASSERT_TRUE(waitUntil([&] { return library->imageLib->Mark(1) == 1; }));
    EXPECT_EQ(marks.takeLast()[0].toInt(), 1);
    EXPECT_EQ(library->imageLib->Current(), 2) << "a mark click does not change what is shown";
    // The mark is drawn: a ticked box differs from an empty one.
    const QImage strip = library->imageLib->viewport()->grab().toImage();
    EXPECT_NE(strip.copy(library->imageLib->MarkRect(1)), strip.copy(library->imageLib->MarkRect(0)));

    clickAt(markBox(0));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 2; }));
    clickAt(markBox(1));
    ASSERT_TRUE(waitUntil([&] { return library->imageLib->Mark(1) == 0; }));
    EXPECT_EQ(marks.takeLast()[0].toInt(), 1);

    // One of three is marked here, so the first click has to complete the set and the second has
    // to clear it.
    clickAt(global(library->btnSelAll, library->btnSelAll->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 3; }));
    EXPECT_TRUE(library->btnSelAll->value());
    clickAt(global(library->btnSelAll, library->btnSelAll->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 0; }));
    EXPECT_EQ(marks.takeLast()[0].toInt(), 0);

    // Reopening starts unmarked again, with the snapshots taken since.
    clickAt(markBox(2));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 1; }));
    library->close();
    entries.append(shot(4, Qt::yellow));
    open();
    EXPECT_EQ(library->imageLib->Count(), 4);
    EXPECT_EQ(library->imageLib->Title(3), "Snapshot 4");
    EXPECT_EQ(library->imageLib->Current(), 3);
    EXPECT_EQ(library->MarkedCount(), 0);
}

// The screen where the LED is, and the LED's picture as it should look there: whole, shrunk into
// the LED over the library's face.
QImage ledOnScreen(const CheckLed* led)
{
    // The pixels are read from the screen, not rendered from the widget, so this sees what is
    // really displayed. The 32-bit format without alpha matches that of the expected picture.
    const QRect area(led->mapToGlobal(QPoint(0, 0)), led->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage().convertToFormat(QImage::Format_RGB32);
}
QImage ledDrawnWhole(const CheckLed* led, const QImage& picture)
{
    QImage expected(led->size(), QImage::Format_RGB32);
    expected.fill(led->parentWidget()->palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps its proportions and sits at the top left: one of 40 by 20 in a place of 20
    // by 20 would cover the upper 20 by 10. The rest stays in the parent's window colour.
    painter.drawImage(QRect(QPoint(0, 0), picture.size().scaled(led->size(), Qt::KeepAspectRatio)), picture);
    return expected;
}
// The share of pixels that differ by more than a rounding's worth in some channel.
double differingShare(const QImage& a, const QImage& b)
{
    // Different sizes count as wholly different. This also keeps the loop from reading outside the
    // smaller image.
    if (a.size() != b.size())
        return 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The comparison adds 1 for a pixel with a channel more than 24 apart, however many
            // channels are. In an image of 400 pixels, 10 such pixels give 0.025, which the test
            // below accepts as under 0.05.
            differing += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                         std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return double(differing) / (a.width() * a.height());
}

TEST_F(ImageLibraryTest, TheSelectAllLedShowsItsWholePictureTickedAndUnticked)
{
    open();
    CheckLed* led = library->btnSelAll;
    ASSERT_TRUE(led->isVisible());
    // If the picture fitted without shrinking, a cropped drawing and a whole one would look alike
    // and the test could not tell them apart.
    ASSERT_GT(led->pictureOn().width(), led->width()) << "the picture is larger than the LED's place";
    EXPECT_TRUE(waitUntil([&] { return differingShare(ledOnScreen(led), ledDrawnWhole(led, led->pictureOff())) < 0.05; }, 10000))
        << "unticked";
    clickAt(global(led, led->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return led->value(); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return differingShare(ledOnScreen(led), ledDrawnWhole(led, led->pictureOn())) < 0.05; }, 10000))
        << "ticked";
}

TEST_F(ImageLibraryTest, ExportWritesTheMarkedSnapshotsUnderTheirPositions)
{
    open();
    const QString folder = data.filePath("Export Smith from 2017-03-05");
    QDir().mkpath(folder);
    // A file already stands under a name the export will use. It must be replaced without a
    // question, as the empty asked() shows, and the checks of picture and metadata prove that the
    // old text is gone.
    QFile old(folder + "/Smith 3.jpg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an old export");
    old.close();
    clickAt(markBox(0));
    clickAt(markBox(2));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 2; }));

    EXPECT_TRUE(library->ExportPictures("Smith", kMarch5));
    EXPECT_TRUE(dialogs.asked().empty());
    // Numbers are positions in the library, not a count of exported files: marking the first and
    // third gives 1 and 3, with no 2.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"Smith 1.jpg", "Smith 3.jpg"}));
    for (int i : {0, 2}) {
        const std::string file = QFile::encodeName(folder + QStringLiteral("/Smith %1.jpg").arg(i + 1)).toStdString();
        const Bitmap written = loadJpegFile(file);
        EXPECT_EQ(written.width(), 1920);
        // JPEG loses a little, so the colours are compared with a tolerance of 8, at a point away
        // from the white square's edges.
        const Rgba p = written.pixel(1000, 600), q = entries[i].picture.pixel(1000, 600);
        EXPECT_NEAR(p.r, q.r, 8);
        EXPECT_NEAR(p.b, q.b, 8);
        EXPECT_EQ(readJpegMetadataFile(file), entries[i].metadata) << "a snapshot keeps what it says when exported";
    }
}

TEST_F(ImageLibraryTest, AnExportThatCannotBeWrittenIsReportedNotAnsweredWithTrue)
{
    open();
    clickAt(markBox(0));
    clickAt(markBox(1));
    ASSERT_TRUE(waitUntil([&] { return library->MarkedCount() == 2; }));
    // A read-only data folder for a user (root ignores the mode bits, so a file where the export
    // folder would go stands in for it too).
    QFile blocker(data.filePath("Export Smith from 2017-03-05"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Checked with EXPECT, which carries on after a failure, so the permissions are restored
    // either way. The second half and the removal of the temporary folder both need to write
    // there.
    EXPECT_FALSE(library->ExportPictures("Smith", kMarch5));
    QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Two snapshots are marked, but a missing folder stops both for the same reason, so there is
    // one message and it names the folder.
    ASSERT_EQ(dialogs.messageTexts().size(), 1) << "told once";
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("Export Smith from 2017-03-05")) << dialogs.messageTexts()[0].toStdString();

    // One file that cannot be written: the others are, and that one is named.
    dialogs.clear();
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    const QString folder = data.filePath("Export Smith from 2017-03-05");
    // A directory with the file's name makes that one write fail, even for root. The marks are
    // still set from above, so this export tries snapshots 1 and 2 again.
    ASSERT_TRUE(QDir().mkpath(folder + "/Smith 2.jpg"));
    EXPECT_FALSE(library->ExportPictures("Smith", kMarch5));
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("Smith 2.jpg"));
    EXPECT_FALSE(dialogs.messageTexts()[0].contains("Smith 1.jpg"));
    EXPECT_TRUE(QFileInfo(folder + "/Smith 1.jpg").isFile());
}

TEST_F(ImageLibraryTest, ManySnapshotsScrollSidewaysWithTheNewestInView)
{
    // Adds eleven, making 14, the last at index 13. The hue runs from 100 to 350; at 15 it would
    // be 375, beyond the 359 that fromHsv accepts.
    for (int i = 4; i <= 14; ++i)
        entries.append(shot(i, QColor::fromHsv(i * 25, 200, 200)));
    open();
    QScrollBar* bar = library->imageLib->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "more thumbnails than fit";
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest, selected, is in view";
    EXPECT_TRUE(library->imageLib->viewport()->rect().contains(library->imageLib->CellRect(13)));

    const QPoint overStrip = library->imageLib->mapToGlobal(QPoint(100, 40));
    pressMouseAt(overStrip, 4); // a notch away from the user: towards the first thumbnails
    releaseMouseAt(overStrip, 4);
    ASSERT_TRUE(waitUntil([&] { return bar->value() < bar->maximum(); }));
    const int scrolled = bar->value();
    pressMouseAt(overStrip, 5);
    releaseMouseAt(overStrip, 5);
    ASSERT_TRUE(waitUntil([&] { return bar->value() > scrolled; }));

    // A click on a cell that scrolled into view selects that one.
    bar->setValue(0);
    clickAt(stripCell(1));
    ASSERT_TRUE(waitUntil([&] { return showing(1); }));
}

TEST(ImageLibraryExport, NamesStayInsideTheDataFolder)
{
    // A slash becomes an underscore, so "../up" stays one name. A dot that would begin the file
    // name is replaced as well, while in the folder name "Export " comes before it. An empty
    // patient leaves no doubled or leading space.
    struct Case {
        QString patient;
        QString folder;
        QString file;
    } cases[] = {
        {"Smith", "/d/Export Smith from 2017-03-05", "/d/Export Smith from 2017-03-05/Smith 2.jpg"},
        {"../up", "/d/Export .._up from 2017-03-05", "/d/Export .._up from 2017-03-05/_._up 2.jpg"},
        {"", "/d/Export from 2017-03-05", "/d/Export from 2017-03-05/2.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient.toStdString());
        const QString folder = ExportFolder("/d", c.patient, kMarch5);
        EXPECT_EQ(folder.toStdString(), c.folder.toStdString());
        EXPECT_EQ(ExportFileName(folder, c.patient, 2).toStdString(), c.file.toStdString());
    }
}

} // namespace
} // namespace orvo
