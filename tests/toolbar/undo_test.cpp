// Undo and redo on the real tool bar over the real main window: random runs of every kind of
// edit undone to the start give the same file and the same screen, a drag is one step, undoing
// back to the saved state leaves nothing to ask on Close, and the real keys reach the history.
#include "workflow_fixture.h"

#include "app/main_window_picker_host.h"
#include "dialogs/enter_adnotation.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/project_file.h"
#include "platform/desktop/process_end.h"
#include "platform/widgets/gauge_bar.h"
#include "project_work.h"
#include "workplace/edit_history.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <random>

namespace orvo::testing {
namespace {

// What a save would write and the project tool reads, and what the screen shows.
struct Picture {
    // Kept whole for the byte comparison; expectSame rejects an empty one, so two writes that both
    // failed cannot pass as equal.
    QByteArray bytes;
    QByteArray info;
    QImage screen;
    QImage toolBar;
};

// Fixture for the undo tests. Edits go in through the widgets or the window's key and click
// handlers, and history().index() tells how many steps they made; picture() and expectSame() then
// compare the project before and after moving along the history.
class UndoTest : public WorkflowTest {
protected:
    void SetUp() override
    {
        WorkflowTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder to write into.
        ASSERT_TRUE(files.isValid());
        CreatePickers(*main, *toolBar, *toolBar);
        annotation = CreateAnnotationWindow(*main);
    }

    EditHistory& history() const { return toolBar->History(); }

    // Save as saved.cnt in the test's folder, through the Save button.
    void saveProject()
    {
        // The answer has to be in place before the click, because the file dialog is asked while
        // the click is being handled.
        dialogs.answerFile(files.filePath(QStringLiteral("saved.cnt")));
        toolBar->btnSave->click();
        // An ASSERT returns from this helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(views()->IsSaved());
    }

    // Close ends the program at once, asking nothing: the project counts as saved.
    void expectCloseEndsWithoutAQuestion()
    {
        std::optional<int> exitCode;
        ScopedProcessEndHandler observeEnd{[&](int code) { exitCode = code; }};
        // Earlier saves have already asked for a file name, so the count before the click is
        // compared, not zero.
        const std::size_t asked = dialogs.asked().size();
        toolBar->btnClose->click();
        EXPECT_EQ(dialogs.asked().size(), asked) << "no question";
        // An optional without a value is unequal to 0, so this also fails when Close does not end
        // the program at all.
        EXPECT_EQ(exitCode, 0);
    }

    // The vestibular view finalised: teeth 11 and 21 placed, markers editable.
    void overlayOfTwoTeeth()
    {
        buildProject();
        leavePhotoPage();
        calibrate(11, QRect(20, 30, 40, 50));
        toolBar->btnBack->click();
        calibrate(21, QRect(120, 30, 40, 50));
        ASSERT_TRUE(toolBar->CurrentView()->AllTheetsOk());
        toolBar->btnNext->click();
        ASSERT_TRUE(toolBar->TransparentForm());
        toolBar->btnAnnotation->click();
        ASSERT_TRUE(toolBar->AnnotationMode());
    }

    // The project as Save would write it, without marking anything saved.
    Picture picture(const QString& name)
    {
        const QString path = files.filePath(name);
        // WriteProjectFile is given the views alone, so what was changed on the surface has to be
        // carried into them first.
        toolBar->Work().SaveLayersToView();
        WriteProjectFile(*views(), path);
        // Lets the event loop run for a moment, so that pending repaints are done before the
        // windows are grabbed.
        QTest::qWait(5);
        return {test::fileBytes(path), projectInfo(path), main->grab().toImage(), toolBar->LayeredBitmap()};
    }

    static void expectSame(const Picture& a, const Picture& b, const char* what)
    {
        SCOPED_TRACE(what);
        // One check is enough for both pictures: if b were empty and a not, the byte comparison
        // below would fail.
        EXPECT_FALSE(a.bytes.isEmpty());
        EXPECT_EQ(a.info, b.info);
        // A plain true or false check keeps a failure from printing the binary content, and
        // likewise the images below; the info above is compared with EXPECT_EQ so that a
        // difference is shown.
        EXPECT_TRUE(a.bytes == b.bytes) << "the file byte for byte";
        EXPECT_TRUE(a.screen == b.screen) << "the main window pixel for pixel";
        EXPECT_TRUE(a.toolBar == b.toolBar) << "the tool bar pixel for pixel";
    }

    QList<SkinButton*> colorButtons() const { return main->ColorPicker()->findChildren<SkinButton*>(); }

    // The tooth layers on the surface.
    std::vector<int> toothLayers() const
    {
        // The result is in a fixed order: [0] is tooth 11 and [1] is tooth 21. The indexes hold
        // only until layers are added or removed, so ask again after such an edit.
        std::vector<int> layers;
        for (int tooth : {11, 21})
            layers.push_back(toolBar->CurrentView()->GetTeethByIndex(tooth)->LayerIndex());
        return layers;
    }

    // Tooth `tooth` selected with a click on it, as a user selects it.
    void clickTooth(int tooth)
    {
        const int layer = toolBar->CurrentView()->GetTeethByIndex(tooth)->LayerIndex();
        QTest::mouseClick(surface(), Qt::LeftButton, {}, centreOf(layer));
        // Fails if another layer lies on top at the centre of the tooth, since the click would
        // then select that one.
        ASSERT_EQ(surface()->currentLayer(), layer) << "the click selected tooth " << tooth;
    }

    QPoint centreOf(int layer) const
    {
        // The middle is taken in the layer's own bitmap and then mapped to the widget: a bitmap of
        // 40 by 50 gives the point (20, 25), wherever the layer is shown.
        const SurfaceLayer& l = surface()->layer(layer);
        return widgetPosOf(layer, QPoint(l.bitmap.width() / 2, l.bitmap.height() / 2));
    }

    // One edit of a kind the history records, chosen by `random`.
    void randomEdit(std::mt19937& random)
    {
        // Gives 0 to n - 1, both included, and needs n of at least 1, so lists that may be empty
        // are checked before picking. The standard does not fix how the distribution draws its
        // numbers, so one seed may give other edits with another standard library.
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        // Looked up anew for each edit, because an earlier one may have put in the reference lines
        // and shifted the tooth layers.
        const std::vector<int> teeth = toothLayers();
        const int layer = teeth[std::size_t(pick(int(teeth.size())))];
        const std::vector<int> markers = surface()->objectHandles();
        // The doubled labels are weights: drags and annotation edits each come up twice in 13
        // draws, the other kinds once. Not every draw makes a step, since some find nothing to
        // change.
        switch (pick(13)) {
        case 0: { // arrow keys, with and without Shift
            static constexpr int kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            // The arrow handler is told no layer and works on the current one, so the chosen tooth
            // is made current first.
            surface()->setCurrentLayer(layer);
            main->workAreaKeyUp(surface(), kArrows[pick(4)], pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case 1:
        case 2: { // a drag in the present mouse mode: moves, resizes or turns
            const QSize size(surface()->layer(layer).bitmap.width(), surface()->layer(layer).bitmap.height());
            // Starts at the middle of the tooth or at its bottom right corner, so that both the
            // body and a corner grip are dragged.
            const QPoint from = pick(2) ? centreOf(layer) : widgetPosOf(layer, QPoint(size.width(), size.height()));
            // Each offset runs from -20 to 20, as pick(41) gives 0 to 40. Both can come out as 0,
            // which is a click without movement.
            drag(from, from + QPoint(pick(41) - 20, pick(41) - 20), 3);
            break;
        }
        case 3: main->workAreaKeyUp(surface(), Qt::Key_Space, {}); break; // the next mouse mode, no edit
        case 4: main->workAreaKeyUp(surface(), Qt::Key_R, {}); break;
        case 5:
            // The enabled button shows which of the two is possible now; with neither enabled the
            // edit does nothing.
            if (toolBar->btnGroup->isEnabled())
                toolBar->btnGroup->click();
            else if (toolBar->btnUnGroup->isEnabled())
                toolBar->btnUnGroup->click();
            break;
        // The point falls within x 200 to 999 and y 200 to 699.
        case 6: main->workAreaDblClick(QPoint(200 + pick(800), 200 + pick(500))); break;
        case 7:
        case 8:
            if (!markers.empty()) {
                annotation->Execute(markers[std::size_t(pick(int(markers.size())))]);
                // The text is set before either button is pressed. Of the three values of the next
                // pick, 1 and 2 press OK and 0 presses Delete, so about a third of these edits
                // remove the marker.
                annotation->memAdnotation->setPlainText(QStringLiteral("note %1").arg(pick(1000)));
                (pick(3) ? annotation->btnOk : annotation->btnDelete)->click();
            }
            break;
        case 9: {
            const QList<SkinButton*> buttons = colorButtons();
            // Without this check an empty picker would lead to pick(0), whose range from 0 to -1
            // is not valid.
            ASSERT_FALSE(buttons.isEmpty());
            buttons[pick(int(buttons.size()))]->click();
            break;
        }
        case 10:
            QTest::keyClick(toolBar->slideThickness, pick(2) ? Qt::Key_Right : Qt::Key_Left);
            break;
        case 11: QTest::keyClick(toolBar->slider, pick(2) ? Qt::Key_PageDown : Qt::Key_PageUp); break;
        case 12: main->workAreaKeyUp(surface(), Qt::Key_A, {}); break;
        }
    }

    // The folder and the project files in it are deleted when the fixture is destroyed.
    QTemporaryDir files;
    TfmEnterAdnotation* annotation = nullptr;
};

// Takes a picture at both ends of 150 random edits, then walks the history back and forth and
// expects each end to look the same again, in the file and on the screen.
TEST_F(UndoTest, RandomEditsUndoneGiveTheSameFileAndScreenAndRedoneTheEndAgain)
{
    overlayOfTwoTeeth();
    // The second seed goes on from where the first run was redone to, in the same project, so it
    // starts with a history that is already long.
    for (unsigned seed : {17u, 2026u}) {
        SCOPED_TRACE(seed);
        // The selection is the user's and stays through undo and redo: the same tooth selected
        // at both ends shows the same grips.
        clickTooth(11);
        const Picture start = picture(QStringLiteral("start.cnt"));
        // The history is not empty here, so the steps of this run are counted from this index.
        const int startIndex = history().index();
        std::mt19937 random(seed);
        for (int i = 0; i < 150; ++i)
            randomEdit(random);
        // Counted by the history and not by the loop, because some of the 150 edits leave no step.
        // Undoing 150 times could go past the start of this run.
        const int steps = history().index() - startIndex;
        // Guards against a run in which hardly anything was recorded and the comparisons would
        // prove little.
        ASSERT_GT(steps, 60) << "most edits are steps";
        clickTooth(21);
        const Picture end = picture(QStringLiteral("end.cnt"));

        // Each picture needs the selection it was first taken with: tooth 11 at the start, tooth
        // 21 at the end.
        clickTooth(11);
        for (int i = 0; i < steps; ++i)
            toolBar->Undo();
        expectSame(start, picture(QStringLiteral("undone.cnt")), "undone to the start");
        clickTooth(21);
        for (int i = 0; i < steps; ++i)
            toolBar->Redo();
        expectSame(end, picture(QStringLiteral("redone.cnt")), "redone to the end");
    }
}

TEST_F(UndoTest, ADragIsOneStepAndUndonePutsTheToothBack)
{
    overlayOfTwoTeeth();
    const int layer = toothLayers()[0];
    surface()->setCurrentLayer(layer);
    const Layer before = surface()->layer(layer).record();
    const int index = history().index();
    drag(centreOf(layer), centreOf(layer) + QPoint(60, 25), 12);
    // Checked first, because a drag that missed the tooth would make the step count below
    // meaningless.
    ASSERT_NE(surface()->layer(layer).PosX, before.PosX) << "the drag moved the tooth";
    EXPECT_EQ(history().index(), index + 1) << "twelve mouse moves, one step";

    toolBar->Undo();
    EXPECT_TRUE(surface()->layer(layer).sameRecord(before));
    EXPECT_EQ(history().index(), index);
    toolBar->Redo();
    // The 60 pixels dragged to the right come back as 60 units of PosX.
    EXPECT_EQ(surface()->layer(layer).PosX, before.PosX + 60);
}

TEST_F(UndoTest, TheSelectedToothStaysSelectedThroughUndoAndRedo)
{
    overlayOfTwoTeeth();
    TOrvoCustomView* shown = toolBar->CurrentView();
    // A function and not a stored number, since the same tooth can have another layer index after
    // an edit, an undo or a redo.
    const auto layerOf = [&](int tooth) { return shown->GetTeethByIndex(tooth)->LayerIndex(); };
    const struct {
        const char* what;
        std::function<void(int layer)> edit;
    } edits[] = {
        {"an arrow key", [&](int) { main->workAreaKeyUp(surface(), Qt::Key_Right, {}); }},
        {"a drag", [&](int layer) { drag(centreOf(layer), centreOf(layer) + QPoint(30, 12), 4); }},
        {"a quarter turn", [&](int) { main->workAreaKeyUp(surface(), Qt::Key_R, {}); }},
        // The reference lines go in beneath the teeth, so the tooth layers change places.
        {"the reference lines", [&](int) { main->workAreaKeyUp(surface(), Qt::Key_A, {}); }},
    };
    // Each edit is left redone, so the next builds on it. The reference lines put in during the
    // pass for tooth 11 are still there for tooth 21, where the same key takes them off: both
    // directions are covered.
    for (int tooth : {11, 21}) {
        for (const auto& e : edits) {
            SCOPED_TRACE(::testing::Message() << "tooth " << tooth << ", " << e.what);
            clickTooth(tooth);
            // Compared with steps + 1 twice below: once for the edit itself, and once to show that
            // selecting the tooth again added nothing.
            const int steps = history().index();
            e.edit(layerOf(tooth));
            ASSERT_EQ(history().index(), steps + 1);
            // Taking the lines off selects the top layer: the user selects the tooth again.
            clickTooth(tooth);
            ASSERT_EQ(history().index(), steps + 1) << "a click is no step";
            toolBar->Undo();
            EXPECT_EQ(surface()->currentLayer(), layerOf(tooth)) << "undone";
            toolBar->Redo();
            EXPECT_EQ(surface()->currentLayer(), layerOf(tooth)) << "redone";
        }
    }

    // A step made on one tooth, undone while the other is selected: the other keeps its grips.
    clickTooth(11);
    const Layer before = surface()->layer(layerOf(11)).record();
    main->workAreaKeyUp(surface(), Qt::Key_Down, {});
    clickTooth(21);
    // Takes back the move of tooth 11 while tooth 21 is current; the undo must change the one
    // without selecting it.
    toolBar->Undo();
    EXPECT_TRUE(surface()->layer(layerOf(11)).sameRecord(before)) << "tooth 11 back";
    EXPECT_EQ(surface()->currentLayer(), layerOf(21));
}

TEST_F(UndoTest, ASliderDraggedOrHeldIsOneStep)
{
    overlayOfTwoTeeth();
    GaugeBar* slider = toolBar->slider;
    const int transparency = toolBar->CurrentView()->Transparency();
    const int layer = toothLayers()[0];
    const int index = history().index();
    // The press has to land on the handle itself for the moves that follow to drag it.
    const QPoint grab = slider->handleRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    // Four moves to the left, the last one 30 pixels from the grab point, all before the single
    // release.
    for (int dx : {-5, -10, -20, -30})
        QTest::mouseMove(slider, grab + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(-30, 0));
    ASSERT_LT(toolBar->CurrentView()->Transparency(), transparency);
    EXPECT_EQ(surface()->layer(layer).Transparency, toolBar->CurrentView()->Transparency());
    EXPECT_EQ(history().index(), index + 1) << "one drag of the slider";

    // A held key: repeated presses, one release.
    for (int i = 0; i < 3; ++i)
        QTest::keyPress(slider, Qt::Key_Left, {}, -1);
    QTest::keyRelease(slider, Qt::Key_Left);
    // One step for the drag and one for the held key, although the key was pressed three times.
    EXPECT_EQ(history().index(), index + 2);

    toolBar->Undo();
    toolBar->Undo();
    EXPECT_EQ(toolBar->CurrentView()->Transparency(), transparency);
    // The slider has to follow the undo too, or its next movement would start from a stale value.
    EXPECT_EQ(slider->position(), transparency);
    EXPECT_EQ(surface()->layer(layer).Transparency, transparency);
}

TEST_F(UndoTest, AnAppliedCalibrationIsUndoneToTheCalibrationPicture)
{
    buildProject();
    leavePhotoPage();
    ASSERT_FALSE(toolBar->TransparentForm());
    toolBar->SetCurrentTooth(11);
    drawSelection(QRect(20, 30, 40, 50));
    // Remembered because it is taken off twice for the pictures and must be put back before Next
    // and before Redo.
    const QRect selection = surface()->selection();
    // The selection's marching ants move with time: the screens are compared without them.
    surface()->deselect();
    const Picture calibration = picture(QStringLiteral("calibration.cnt"));
    surface()->setSelection(selection);
    // Captured with the selection back in place; the comparison after the undo is likewise made
    // before the selection is taken off again.
    const WorkState before = toolBar->Work().CaptureWork();

    toolBar->btnNextClick();
    ASSERT_TRUE(toolBar->TransparentForm()) << "the tooth applied, overlay mode";
    // An index of 1 also shows that building the project, leaving the photo page and drawing the
    // selection made no steps.
    EXPECT_EQ(history().index(), 1);
    const Picture applied = picture(QStringLiteral("applied.cnt"));

    toolBar->Undo();
    EXPECT_FALSE(toolBar->TransparentForm());
    EXPECT_FALSE(view(vtVestibular)->GetTeethByIndex(11)->Active());
    EXPECT_NE(toolBar->Work().CurrentLayer(), nullptr) << "the calibration layer again";
    EXPECT_EQ(toolBar->CurrentTooth(), 11);
    EXPECT_EQ(surface()->selection(), selection);
    EXPECT_TRUE(sameWork(toolBar->Work().CaptureWork(), before));
    surface()->deselect();
    expectSame(calibration, picture(QStringLiteral("undone.cnt")), "undone");

    // Puts back the state the undo had left, so that Redo starts from it and not from a surface
    // without a selection.
    surface()->setSelection(selection);
    toolBar->Redo();
    EXPECT_TRUE(toolBar->TransparentForm());
    expectSame(applied, picture(QStringLiteral("redone.cnt")), "redone");
}

// Walks past the saved state in both directions. If the save is made at index n, the two edits
// lead to n + 2; undo then gives n + 1 unsaved, n saved and n - 1 unsaved, and redo returns to n,
// saved.
TEST_F(UndoTest, UndoneToTheSavedStateTheProjectIsSavedAndCloseAsksNothing)
{
    overlayOfTwoTeeth();
    const int layer = toothLayers()[0];
    surface()->setCurrentLayer(layer);
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    ASSERT_NO_FATAL_FAILURE(saveProject());

    main->workAreaKeyUp(surface(), Qt::Key_Down, {});
    toolBar->btnGroup->click();
    EXPECT_FALSE(views()->IsSaved());
    toolBar->Undo();
    EXPECT_FALSE(views()->IsSaved()) << "one step still to undo";
    toolBar->Undo();
    EXPECT_TRUE(views()->IsSaved()) << "back where it was saved";
    toolBar->Undo();
    EXPECT_FALSE(views()->IsSaved()) << "before the save";
    toolBar->Redo();
    EXPECT_TRUE(views()->IsSaved()) << "redone to the save";

    expectCloseEndsWithoutAQuestion();
}

TEST_F(UndoTest, GroupingOrThicknessAloneIsUnsavedWorkThatCloseAsksAbout)
{
    overlayOfTwoTeeth();
    ASSERT_NO_FATAL_FAILURE(saveProject());
    toolBar->btnGroup->click();
    EXPECT_FALSE(views()->IsSaved()) << "grouping";
    toolBar->Undo();
    ASSERT_TRUE(views()->IsSaved());
    const int thickness = toolBar->slideThickness->position();
    // Picks the direction in which the slider can still move: at its minimum Left would change
    // nothing, so Right is pressed there.
    QTest::keyClick(toolBar->slideThickness, thickness > toolBar->slideThickness->minimum() ? Qt::Key_Left : Qt::Key_Right);
    ASSERT_NE(toolBar->slideThickness->position(), thickness);
    EXPECT_FALSE(views()->IsSaved()) << "thickness";

    std::optional<int> exitCode;
    ScopedProcessEndHandler observeEnd{[&](int code) { exitCode = code; }};
    dialogs.answer(DialogButton::Cancel);
    toolBar->btnClose->click();
    // Tests whether there is a code at all, not its value: an exit with code 0 would count as true
    // and fail here.
    EXPECT_FALSE(exitCode) << "Close asked and was cancelled";
}

// Being back at the index of the save is not enough to count as saved; the layers themselves must
// also match what was written.
TEST_F(UndoTest, AChangeOutsideTheHistoryKeepsTheProjectUnsaved)
{
    overlayOfTwoTeeth();
    ASSERT_NO_FATAL_FAILURE(saveProject());
    surface()->setCurrentLayer(toothLayers()[0]);
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    // Moved by the program itself, not by an edit the history saw.
    surface()->layer(toothLayers()[1]).PosY += 7;
    toolBar->Undo();
    EXPECT_FALSE(views()->IsSaved()) << "the file does not hold what is shown";
}

TEST_F(UndoTest, AClickThatOnlySelectsALayerLeavesASavedProjectSaved)
{
    overlayOfTwoTeeth();
    const std::vector<int> teeth = toothLayers();
    // The other tooth is made current before the save, so that the click below really changes the
    // selection.
    surface()->setCurrentLayer(teeth[0]);
    ASSERT_NO_FATAL_FAILURE(saveProject());
    const Layer before = surface()->layer(teeth[1]).record();

    // Press, one move and release all at the same point: a click that passes through the drag code
    // without covering any distance.
    drag(centreOf(teeth[1]), centreOf(teeth[1]), 1);
    ASSERT_EQ(surface()->currentLayer(), teeth[1]) << "the click selected the other tooth";
    ASSERT_TRUE(surface()->layer(teeth[1]).sameRecord(before)) << "and did not move it";
    EXPECT_TRUE(views()->IsSaved());

    expectCloseEndsWithoutAQuestion();
}

TEST_F(UndoTest, UndoneToTheSaveAfterASetUpPageEditTheProjectStaysUnsaved)
{
    overlayOfTwoTeeth();
    ASSERT_NO_FATAL_FAILURE(saveProject());
    surface()->setCurrentLayer(toothLayers()[0]);
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    // Comes after the arrow key, so the undo below takes back the key's step and leaves this
    // change standing.
    pages.userEdited(); // the patient's name typed: no step of the history
    toolBar->Undo();
    EXPECT_FALSE(views()->IsSaved()) << "the file does not hold the page's change";

    std::optional<int> exitCode;
    ScopedProcessEndHandler observeEnd{[&](int code) { exitCode = code; }};
    dialogs.answer(DialogButton::Cancel);
    toolBar->btnClose->click();
    EXPECT_FALSE(exitCode) << "Close asked and was cancelled";
}

TEST_F(UndoTest, NewAndLoadForgetTheHistory)
{
    overlayOfTwoTeeth();
    main->workAreaKeyUp(surface(), Qt::Key_R, {});
    const QString path = files.filePath(QStringLiteral("work.cnt"));
    dialogs.answerFile(path);
    toolBar->btnSave->click();
    // Saving keeps the history, so the empty one after New is the work of New.
    ASSERT_TRUE(history().canUndo());

    toolBar->btnNew->click();
    EXPECT_FALSE(history().canUndo());
    // The blank new project holds nothing to lose: Load asks nothing.
    dialogs.answerFile(path);
    // Load must leave an empty history as well, or an undo would apply steps of the former project
    // to the loaded one.
    toolBar->btnLoad->click();
    ASSERT_EQ(toolBar->CurrentView(), view(vtVestibular));
    EXPECT_FALSE(history().canUndo());
    EXPECT_TRUE(views()->IsSaved());
}

// ---- the real keys, through the X server ------------------------------------------------------------

class UndoKeysTest : public UndoTest {
protected:
    static Display* display()
    {
        // Qt gives a null interface when it does not run on X11, and the display is then null too.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->display() : nullptr;
    }

    // Presses and releases `key` with the modifiers held, as a keyboard would.
    static void press(std::initializer_list<KeySym> modifiers, KeySym key)
    {
        Display* d = display();
        // The modifiers go down before the key and up after it. The keysym is turned into the code
        // of a physical key, so Ctrl+Shift+Z needs Shift held down as well as XK_z; a modifier
        // left down would affect the keys that follow.
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), True, CurrentTime);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), True, CurrentTime);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), False, CurrentTime);
        for (KeySym m : modifiers)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), False, CurrentTime);
        // Xlib buffers requests, so they are pushed out to the server before waiting for the
        // events to return.
        XFlush(d);
        ASSERT_TRUE(syncWithServer()) << "the keys did not come back from the X server";
    }

    void focus(QWidget* window)
    {
        window->activateWindow();
        window->raise();
        // The server sends keys to the window that has the focus, so pressing any before the
        // window is active could reach another one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kPatientWaitMs)) << "the window did not become active";
    }
};

TEST_F(UndoKeysTest, CtrlZUndoesAndCtrlShiftZAndCtrlYRedoOnBothWindows)
{
    overlayOfTwoTeeth();
    const int layer = toothLayers()[0];
    surface()->setCurrentLayer(layer);
    const int x = surface()->layer(layer).PosX;
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    // One press of the arrow moves the tooth by 5, so two presses make two steps and 10 units.
    ASSERT_EQ(surface()->layer(layer).PosX, x + 10);

    // The presses take PosX from x + 10 to x + 5, x, x + 5 and x + 10 again, so the second window
    // starts from the same position and history as the first.
    for (QWidget* window : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(toolBar.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        focus(window);
        press({XK_Control_L}, XK_z);
        EXPECT_EQ(surface()->layer(layer).PosX, x + 5) << "Ctrl+Z";
        press({XK_Control_L}, XK_z);
        EXPECT_EQ(surface()->layer(layer).PosX, x);
        press({XK_Control_L, XK_Shift_L}, XK_z);
        EXPECT_EQ(surface()->layer(layer).PosX, x + 5) << "Ctrl+Shift+Z";
        press({XK_Control_L}, XK_y);
        EXPECT_EQ(surface()->layer(layer).PosX, x + 10) << "Ctrl+Y";
    }
}

TEST_F(UndoKeysTest, LockedTheKeysUndoNothing)
{
    overlayOfTwoTeeth();
    const int layer = toothLayers()[0];
    surface()->setCurrentLayer(layer);
    main->workAreaKeyUp(surface(), Qt::Key_Right, {});
    // Taken after the move, so an undo that got through while locked would show as x - 5.
    const int x = surface()->layer(layer).PosX;
    toolBar->btnLock->click();
    ASSERT_TRUE(main->TransparentWnd());
    focus(toolBar.get());
    press({XK_Control_L}, XK_z);
    EXPECT_EQ(surface()->layer(layer).PosX, x) << "locked, the keys belong to the program beneath";
    toolBar->btnUnLock->click();
    ASSERT_FALSE(main->TransparentWnd());
    focus(main.get());
    // The same keys work again after unlocking, which shows that the step was still in the history
    // and only the lock had held them back.
    press({XK_Control_L}, XK_z);
    EXPECT_EQ(surface()->layer(layer).PosX, x - 5);
}

} // namespace
} // namespace orvo::testing
