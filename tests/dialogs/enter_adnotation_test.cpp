// The annotation window on the real main window: opened by a real double click on a marker,
// OK and DELETE by real clicks; the note's text through the project file.
#include "pickers_fixture.h"

#include "model/orvo_views.h"
#include "platform/surface/drawing_surface.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/surface/vector_object_format.h"

#include <QFile>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include <X11/keysym.h>

#include <algorithm>

namespace orvo::testing {
namespace {

// Drives the annotation window against a real surface and project list and checks what ends up in
// the marker's text, in the tool bar's list of edits and in the saved project. Each test puts
// markers on the surface, opens a note through open(), which double-clicks the marker, and then
// leaves the note by a button, a click elsewhere or a key. SetUp must show the main window before
// entering overlay mode. Tests on stored data pass the view's object stream through a project file
// and load it onto the surface again.
class AnnotationWindow : public PickersTest {
protected:
    void SetUp() override
    {
        PickersTest::SetUp();
        showMain();
        // Overlay mode: the capture fills the window, so surface and window pixels agree.
        enterOverlayMode();
        toolBar.setAnnotationMode(true);
    }

    // Double-clicks the marker in its middle.
    void open(int handle)
    {
        // Marker coordinates are surface pixels, so the middle is found there and only then
        // converted to widget pixels for the click.
        const VectorObject& marker = main->workArea->object(handle);
        const QPoint surfacePos(marker.left + marker.width / 2, marker.top + marker.height / 2);
        doubleClickSurface(main->workArea->surfaceToWidget(surfacePos));
        ASSERT_TRUE(annotation->isVisible());
        ASSERT_EQ(annotation->fObj(), handle);
    }

    // The view's markers saved into the project file and loaded again, as Save and Load do it.
    void saveAndLoadProject(const QString& fileName)
    {
        // The same view pointer is used before and after Reset and LoadProjectFile, so the list
        // has to keep its view objects alive through both. The surface is emptied and the list
        // reset before loading, so markers found afterwards come from the file and not from what
        // was still in memory.
        TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
        view->ObjectStream() = main->workArea->saveObjects();
        main->ViewList()->SaveProjectToFile(fileName);
        main->workArea->removeAllObjects();
        main->ViewList()->Reset();
        main->ViewList()->LoadProjectFile(fileName);
        main->workArea->loadObjects(view->ObjectStream());
    }

    // A file that cannot be opened gives an empty array, not a test failure.
    static QByteArray fileBytes(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture for each test, so each has its own directory, deleted with
    // its files when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(AnnotationWindow, OpensCentredAboveItsMarkerNeverAboveTheTop)
{
    EXPECT_EQ(annotation->parentWidget(), main.get());
    EXPECT_EQ(annotation->size(), QSize(211, 107)) << "not scaled";
    EXPECT_FALSE(annotation->btnCancel->isVisible());

    // The window is 211 by 107 and is centred by taking off half its width, 105 in whole pixels. A
    // marker at x 100 gives 100 - 105 = -5, which is kept although it is left of the edge; y would
    // be 30 - 107 = -77 and is held at 0.
    open(addMarker(QPoint(100, 30), "near the top"));
    EXPECT_EQ(annotation->pos(), QPoint(-5, 0));
    EXPECT_EQ(annotation->memAdnotation->toPlainText(), QString("near the top"));
    EXPECT_TRUE(annotation->memAdnotation->hasFocus());
    EXPECT_EQ(annotation->btnOk->text(), QString("OK"));
    EXPECT_EQ(annotation->btnDelete->text(), QString("DELETE"));

    annotation->CloseWindow();
    open(addMarker(QPoint(600, 500), ""));
    // With room above, nothing is clamped: x is 495 and y is 393, so the window's bottom edge
    // meets the marker's top.
    EXPECT_EQ(annotation->pos(), QPoint(600 - 105, 500 - 107));

    click(main->workArea, QPoint(1200, 300));
    EXPECT_FALSE(annotation->isVisible()) << "a click on empty surface closes it";
}

// In set-up mode the background is centred when the screen is not of the design's shape: the
// window still opens over its marker.
TEST_F(AnnotationWindow, OpensOverItsMarkerWhereverTheSurfacesPictureSits)
{
    main->SetTransparentForm(false);
    ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
    // Read only after the mode change has reached the server, because both the expected position
    // and the click in open() depend on the final layout.
    const QPoint margin = main->workArea->margin();
    open(addMarker(QPoint(400, 500), ""));
    EXPECT_EQ(annotation->pos(), QPoint(400 + margin.x() - 105, 500 + margin.y() - 107));
}

TEST_F(AnnotationWindow, OkStoresEachLineWithCrLfAndReopensWithTheSameLines)
{
    const int handle = addMarker(QPoint(400, 400), "");
    open(handle);
    QTest::keyClicks(annotation->memAdnotation, "line one");
    QTest::keyClick(annotation->memAdnotation, Qt::Key_Return);
    QTest::keyClicks(annotation->memAdnotation, "line two");
    click(annotation->btnOk);
    EXPECT_FALSE(annotation->isVisible());
    // The last line gets its CR LF too, although the user typed Return only once.
    EXPECT_EQ(main->workArea->object(handle).text, "line one\r\nline two\r\n");
    EXPECT_TRUE(toolBar.edits.contains(QStringLiteral("Edit a marker"))) << "a step of the history";

    // Emptying the editor first means the text seen after reopening must come from the marker.
    annotation->memAdnotation->clear();
    open(handle);
    EXPECT_EQ(annotation->memAdnotation->toPlainText(), QString("line one\nline two"));
    // The closing CR LF is dropped on opening; otherwise there would be a third, empty line, and
    // each further OK could add another.
    EXPECT_EQ(annotation->memAdnotation->document()->lineCount(), 2);
}

// Keys as the keyboard sends them, to the window that has the focus.
void typeRealKeys(const char* text)
{
    // The keysym of a printable ASCII character equals its code, so a letter needs only the cast;
    // text outside ASCII would not work here.
    for (const char* c = text; *c; ++c)
        tapKey(*c == ' ' ? XK_space : static_cast<unsigned long>(*c));
}

// How the user leaves a note after typing into it, and what the marker then holds.
struct LeavingTheNote {
    const char* name;
    enum { Ok, ClickOnEmptySurface, ClickOnAnotherWindow, Escape } how;
    const char* kept; // the marker's text afterwards
    bool modified;
};

// The fixture already derives from the GoogleTest base class, so the parameter is added with
// WithParamInterface and not with TestWithParam, which would bring in that base a second time.
class LeavingTheNoteTest : public AnnotationWindow, public ::testing::WithParamInterface<LeavingTheNote> {};

TEST_P(LeavingTheNoteTest, TypingGoesOnAfterTheOldTextAndOnlyEscapeGivesItUp)
{
    const LeavingTheNote& c = GetParam();
    QWidget elsewhere; // a window of the program beside the main window
    elsewhere.setWindowFlag(Qt::FramelessWindowHint);
    // Starts 300 pixels left of and above the main window's bottom right corner and is 200 wide
    // and high, so it ends about 100 pixels short of both edges.
    elsewhere.setGeometry(QRect(main->geometry().bottomRight() - QPoint(300, 300), QSize(200, 200)));
    if (c.how == LeavingTheNote::ClickOnAnotherWindow) {
        ASSERT_TRUE(showAndWait(&elsewhere));
    }

    const int handle = addMarker(QPoint(400, 400), "old\r\n");
    open(handle);
    // Real keys go to whichever window has the focus, and showing the other window may have taken
    // it, so the main window must be active again before typing.
    main->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return main->isActiveWindow(); }, 10000));
    typeRealKeys(" new");
    // Key events arrive asynchronously; leaving the note before all of them are in would store
    // only part of the text.
    ASSERT_TRUE(waitUntil([&] { return annotation->memAdnotation->toPlainText() == "old new"; }, 10000))
        << "the cursor starts after the old text: " << annotation->memAdnotation->toPlainText().toStdString();

    switch (c.how) {
    case LeavingTheNote::Ok: click(annotation->btnOk); break;
    case LeavingTheNote::ClickOnEmptySurface: click(main->workArea, QPoint(1200, 300)); break;
    case LeavingTheNote::ClickOnAnotherWindow: click(&elsewhere); break;
    case LeavingTheNote::Escape: tapKey(XK_Escape); break;
    }
    // For a click on another window only the stored text is required, not that the note closes.
    if (c.how != LeavingTheNote::ClickOnAnotherWindow) {
        EXPECT_TRUE(waitUntil([&] { return !annotation->isVisible(); }, 10000)) << "the note closes";
    }
    // In the Escape case the text is already "old\r\n" before the key is handled, so this check
    // means something only because the note's closing was awaited above.
    EXPECT_TRUE(waitUntil([&] { return main->workArea->object(handle).text == c.kept; }, 10000))
        << main->workArea->object(handle).text;
    EXPECT_EQ(toolBar.edits.contains(QStringLiteral("Edit a marker")), c.modified) << "a step of the history";
}

// The last argument names each case after its name field, so those names must be unique and fit
// for a test name.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheNoteTest,
    ::testing::Values(LeavingTheNote{"Ok", LeavingTheNote::Ok, "old new\r\n", true},
                      LeavingTheNote{"ClickOnEmptySurface", LeavingTheNote::ClickOnEmptySurface, "old new\r\n", true},
                      LeavingTheNote{"ClickOnAnotherWindow", LeavingTheNote::ClickOnAnotherWindow, "old new\r\n", true},
                      LeavingTheNote{"Escape", LeavingTheNote::Escape, "old\r\n", false}),
    [](const ::testing::TestParamInfo<LeavingTheNote>& way) { return std::string(way.param.name); });

TEST_F(AnnotationWindow, AnUntouchedNoteLeftByAClickChangesNothing)
{
    // The text has no closing CR LF on purpose: storing the note would add one, so an unchanged
    // text shows that nothing was written.
    const int handle = addMarker(QPoint(400, 400), "as it was");
    open(handle);
    click(main->workArea, QPoint(1200, 300));
    EXPECT_FALSE(annotation->isVisible());
    EXPECT_EQ(main->workArea->object(handle).text, "as it was") << "so the history keeps no step";
}

// The first click of a double click would toggle the label; the edit leaves it as it was.
TEST_F(AnnotationWindow, ADoubleClickOnAMarkerEditsItWithoutTogglingItsLabel)
{
    const int handle = addMarker(QPoint(400, 400), "shown\r\n");
    ASSERT_EQ(main->workArea->object(handle).labelPosition, LabelPosition::ielBegin);
    open(handle);
    // Longer than a click's toggle waits: an absence has no event to wait for.
    QTest::qWait(3 * QApplication::doubleClickInterval());
    EXPECT_EQ(main->workArea->object(handle).labelPosition, LabelPosition::ielBegin);

    annotation->CloseWindow();
    // A single click still toggles it, once the double-click time is over.
    const VectorObject& marker = main->workArea->object(handle);
    click(main->workArea, main->workArea->surfaceToWidget(QPoint(marker.left + marker.width / 2, marker.top + 5)));
    // The marker is held by reference and read again at each poll, so the toggle shows as soon as
    // the surface makes it.
    EXPECT_TRUE(waitUntil([&] { return marker.labelPosition == LabelPosition::ielEnd; }, 10000));
}

TEST_F(AnnotationWindow, KeysTypedIntoTheNoteStayInTheNote)
{
    const int index = main->workArea->addLayer();
    SurfaceLayer& layer = main->workArea->layer(index);
    layer.bitmap = Bitmap(20, 20);
    layer.PosX = 700;
    open(addMarker(QPoint(400, 400), "note"));
    // Made current after the note is open, so that a key escaping from the editor would have a
    // layer to move.
    main->workArea->setCurrentLayer(index);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Space, Qt::Key_A, Qt::Key_R})
        QTest::keyClick(annotation->memAdnotation, key);
    // The layer is fetched again by index, since adding the marker came after the first reference
    // was taken.
    EXPECT_EQ(main->workArea->layer(index).PosX, 700) << "an arrow in the note moves no layer";
    EXPECT_EQ(main->LayerState(), 0) << "Space in the note changes no layer state";
    EXPECT_EQ(toolBar.calls.filter("Axes").size() + toolBar.calls.filter("Rotate").size(), 0);
}

TEST_F(AnnotationWindow, DeleteRemovesTheMarkerAsOneStepOfTheHistory)
{
    // A second marker shows that deletion takes only the one whose note is open and leaves the
    // other's handle valid.
    const int keep = addMarker(QPoint(100, 400), "keep");
    const int handle = addMarker(QPoint(400, 400), "remove me");
    open(handle);
    click(annotation->btnDelete);
    EXPECT_FALSE(annotation->isVisible());
    EXPECT_FALSE(main->workArea->hasObject(handle));
    EXPECT_EQ(main->workArea->objectHandles(), std::vector<int>{keep});
    EXPECT_TRUE(toolBar.edits.contains(QStringLiteral("Delete a marker"))) << "a step of the history";
}

TEST_F(AnnotationWindow, ANoteInAnyLanguageSurvivesSaveAndLoad)
{
    main->ViewList()->Views(vtVestibular)->SetEnabled(true);
    // The first letters of both names and the dash lie outside Latin-1 while the last letter lies
    // inside it, so a one-byte encoding could not carry the whole note.
    const QString note = QString::fromUtf8("\u0218tefan \u0141ukasz \u2014 \u00e9");
    open(addMarker(QPoint(400, 400), ""));
    annotation->memAdnotation->insertPlainText(note); // as an input method types it
    click(annotation->btnOk);

    saveAndLoadProject(dir.filePath("note.cnt"));
    ASSERT_EQ(main->workArea->objectCount(), 1);
    // The handle is asked for anew, because the markers were removed and loaded again.
    open(main->workArea->objectHandles().front());
    EXPECT_EQ(annotation->memAdnotation->toPlainText(), note);
}

TEST_F(AnnotationWindow, AVersion1NoteIsReadAsLatin1)
{
    TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
    view->SetEnabled(true);
    VectorObject marker = main->workArea->objectDefaults();
    marker.left = 400;
    marker.top = 400;
    marker.text = "caf? au lait\r\n";
    std::vector<std::uint8_t> block = writeVectorObjects(std::vector<VectorObject>{marker});
    block[8] = 1; // the version of the first streams
    // The current writer makes the block, which is then patched: the question mark, at offset 3 of
    // the search text, becomes 0xE9, the Latin-1 code of é. One byte replaces one byte, so the
    // lengths stored in the block still hold.
    const std::string cafe = "caf?";
    *(std::search(block.begin(), block.end(), cafe.begin(), cafe.end(),
                  [](std::uint8_t b, char c) { return b == std::uint8_t(c); }) + 3) = 0xE9;
    view->ObjectStream() = block;
    main->ViewList()->SaveProjectToFile(dir.filePath("old.cnt"));
    main->ViewList()->Reset();
    main->ViewList()->LoadProjectFile(dir.filePath("old.cnt"));

    main->workArea->loadObjects(view->ObjectStream());
    ASSERT_EQ(main->workArea->objectCount(), 1);
    open(main->workArea->objectHandles().front());
    EXPECT_EQ(annotation->memAdnotation->toPlainText(), QString::fromUtf8("caf\u00e9 au lait"));
}

TEST_F(AnnotationWindow, AnotherProgramsBlockOpensWithNoMarkersAndIsWrittenBackUnchanged)
{
    TOrvoCustomView* view = main->ViewList()->Views(vtVestibular);
    view->SetEnabled(true);
    // The zero bytes and the CR LF pair would expose a copy that stops at a zero or converts line
    // ends.
    const std::vector<std::uint8_t> foreign = {0x11, 0x22, 0x00, 0x7F, 0x80, 0xFF, 0x41, 0x42, 0x0D, 0x0A, 0x00};
    view->ObjectStream() = foreign;
    const QString written = dir.filePath("foreign.cnt");
    main->ViewList()->SaveProjectToFile(written);
    main->ViewList()->Reset();
    main->ViewList()->LoadProjectFile(written);
    ASSERT_EQ(view->ObjectStreamKind(), AnnotationBlockKind::Foreign);
    // What saving the loaded project gives when its view was never opened.
    const QString unopened = dir.filePath("unopened.cnt");
    main->ViewList()->SaveProjectToFile(unopened);

    // With a marker already on the surface, a count of 0 after loading shows that the earlier
    // view's markers were cleared as well.
    addMarker(QPoint(10, 10), "of the view shown before");
    ASSERT_NO_THROW(main->workArea->loadObjects(view->ObjectStream())) << "the view opens";
    EXPECT_EQ(main->workArea->objectCount(), 0) << "its markers are not shown";

    const QString opened = dir.filePath("opened.cnt");
    saveAndLoadProject(opened);
    // The surface showed no markers, yet saveObjects must return the block it was loaded with; an
    // empty stream here would mean the other program's data was lost.
    EXPECT_EQ(view->ObjectStream(), foreign) << "written back byte for byte";
    EXPECT_EQ(fileBytes(opened), fileBytes(unopened));
}

TEST_F(AnnotationWindow, ADamagedBlockOfOursIsStillRefused)
{
    std::vector<std::uint8_t> block = writeVectorObjects(std::vector<VectorObject>{main->workArea->objectDefaults()});
    // Only the last byte is cut, so the block still starts as one of ours and must raise an error
    // instead of passing as another program's data.
    block.resize(block.size() - 1);
    try {
        main->workArea->loadObjects(block);
        ADD_FAILURE() << "accepted";
    } catch (const ObjectFormatError& e) {
        EXPECT_STREQ(e.what(), "The annotation data is damaged: the stream ends inside a picture.");
    }
}

} // namespace
} // namespace orvo::testing
