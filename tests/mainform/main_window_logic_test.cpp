// The main window's rules that need no window: keys, layer state, marker geometry, help search.
#include "app/main_window_help.h"
#include "app/main_window_keys.h"
#include "app/main_window_markers.h"
#include "image/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace main_window_keys;

// One row of the key table: a key release with its modifiers, whether a sized selection exists,
// and the decision it must give. An expected value of {} is the default decision, in which nothing
// is done.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool sizedSelection;
    KeyUpDecision expected;
};

// The rules behind the rows: an arrow moves by 5, or by 1 with Shift, and Ctrl changes nothing. A
// sized selection takes the arrows over from the layer and silences the other keys. Shift matters
// to a letter just for M, where it chooses the tooth instead of the line. So Left gives (-5, 0)
// and Shift+Right gives (1, 0).
TEST(MainWindowKeys, DecisionTable)
{
    // A default-constructed set of flags is empty, so none stands for no modifier held.
    const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"left moves a layer by 5", Qt::Key_Left, none, false, {KeyUpAction::MoveLayer, -5, 0}},
        {"right with Shift by 1", Qt::Key_Right, shift, false, {KeyUpAction::MoveLayer, 1, 0}},
        {"up", Qt::Key_Up, none, false, {KeyUpAction::MoveLayer, 0, -5}},
        {"down with Shift", Qt::Key_Down, shift, false, {KeyUpAction::MoveLayer, 0, 1}},
        {"Ctrl is no Shift", Qt::Key_Down, ctrl, false, {KeyUpAction::MoveLayer, 0, 5}},
        {"arrows move a selection", Qt::Key_Left, none, true, {KeyUpAction::MoveSelection, -5, 0}},
        {"selection by 1 with Shift", Qt::Key_Down, shift, true, {KeyUpAction::MoveSelection, 0, 1}},
        {"Space with a selection does nothing", Qt::Key_Space, none, true, {}},
        {"A with a selection does nothing", Qt::Key_A, none, true, {}},
        {"R with a selection does nothing", Qt::Key_R, none, true, {}},
        {"Space cycles the layer state", Qt::Key_Space, none, false, {KeyUpAction::NextLayerState}},
        {"A switches the axes", Qt::Key_A, none, false, {KeyUpAction::SwitchAxes}},
        {"A with Ctrl too", Qt::Key_A, ctrl, false, {KeyUpAction::SwitchAxes}},
        {"R rotates", Qt::Key_R, shift, false, {KeyUpAction::RotateLayers}},
        {"M draws a measuring line", Qt::Key_M, none, false, {KeyUpAction::MeasureLine}},
        {"M with Ctrl too", Qt::Key_M, ctrl, false, {KeyUpAction::MeasureLine}},
        {"Shift+M measures the current tooth", Qt::Key_M, shift, false, {KeyUpAction::MeasureTooth}},
        {"P switches the readout", Qt::Key_P, none, false, {KeyUpAction::SwitchReadout}},
        {"P with Shift too", Qt::Key_P, shift, false, {KeyUpAction::SwitchReadout}},
        {"M with a selection does nothing", Qt::Key_M, none, true, {}},
        {"P with a selection does nothing", Qt::Key_P, none, true, {}},
        {"other letters do nothing", Qt::Key_B, none, false, {}},
        {"Return does nothing", Qt::Key_Return, none, false, {}},
    };
    for (const KeyCase& c : cases) {
        // Names the row in a failure message. The check is not fatal, so one wrong row does not
        // hide the ones after it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideKeyUp(c.key, c.modifiers, c.sizedSelection), c.expected);
    }
}

TEST(MainWindowKeys, LayerStateStaysInZeroToTwo)
{
    // The state wraps round in threes, also below zero: 301 is 3 × 100 + 1 and gives 1, while -1
    // gives 2. A bare % would leave -1 there, as C++ keeps the sign of the dividend.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}, {-3, 0}, {301, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(normalizedLayerState(c[0]), c[1]);
    }
}

TEST(MainWindowMarkers, NewMarkerHasItsBottomCentreAtTheClick)
{
    // Half the width goes to the left and the full height upwards: 100 - 32 / 2 = 84 and 200 - 41
    // = 159.
    EXPECT_EQ(main_window_markers::markerTopLeftFor({100, 200}, {32, 41}), QPoint(84, 159));
    // An odd width is halved downwards: 31 / 2 is 15, so the left edge is 100 - 15 = 85.
    EXPECT_EQ(main_window_markers::markerTopLeftFor({100, 200}, {31, 40}), QPoint(85, 160));
}

TEST(MainWindowMarkers, LabelBoxIsCentredTenWiderAndFiveAbove)
{
    // The box is built from the object's centre and the text's size. In the first row the centre
    // is (84 + 116) / 2 = 100 and half the text is 30, so with 10 more on each side the box runs
    // from 60 to 140. Its bottom is 159 - 5 = 154 and its top 159 - 16 - 15 = 128, which leaves 10
    // pixels of height beyond the text. In the last row the text is wider than the object and the
    // box reaches -44 and -21: it is not held inside the surface.
    struct Case {
        orvo::Rect object;
        QSize text;
        orvo::Rect box;
    } cases[] = {
        {{84, 159, 116, 200}, {60, 16}, {100 - 30 - 10, 159 - 16 - 15, 100 + 30 + 10, 154}},
        // Odd widths truncate each half.
        {{84, 159, 115, 200}, {61, 32}, {99 - 30 - 10, 159 - 32 - 15, 99 + 30 + 10, 154}},
        {{0, 10, 32, 51}, {100, 16}, {16 - 50 - 10, 10 - 16 - 15, 16 + 50 + 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.left);
        EXPECT_EQ(main_window_markers::labelBox(c.object, c.text), c.box);
    }
}

TEST(MainWindowMarkers, LabelTextSplitsLinesAndDropsTheLastBreak)
{
    using main_window_markers::labelText;
    // Each CR LF becomes a single line feed, and the closing one goes, or the label would get an
    // empty last line.
    EXPECT_EQ(labelText("one\r\ntwo\r\n"), QString("one\ntwo"));
    EXPECT_EQ(labelText("single"), QString("single"));
    EXPECT_EQ(labelText(""), QString());
    // The first letters of both names are outside Latin-1, so bytes read in that encoding would
    // give a different string.
    EXPECT_EQ(labelText("\u0218tefan \u0141ukasz \u2014 caf\u00e9"), QString::fromUtf8("\u0218tefan \u0141ukasz \u2014 caf\u00e9"))
        << "the text is UTF-8";
}

// Gives each test an empty folder of its own, which QTemporaryDir deletes with the fixture. The
// help files are made without content, as the search goes by name and kind alone.
class HelpSearch : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void touch(const QString& name) const
    {
        QFile file(path(name));
        // An assertion in a helper leaves just the helper. The calling test runs on, though it is
        // marked as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

TEST_F(HelpSearch, TriesProgramNameThenHelpDivuvevThenOrvoConnect)
{
    // The path has no extension and no such file is made: the search needs the program's name and
    // folder, not the program.
    const QString program = path("orvo-divuvev");
    // Each row leaves out the name that won in the row before, so the next one in the order has to
    // win.
    struct Case {
        QStringList present;
        QString expected;
    } cases[] = {
        {{"orvo-divuvev.pdf", "Help Divuvev.pdf", "OrvoConnect.pdf"}, "orvo-divuvev.pdf"},
        {{"Help Divuvev.pdf", "OrvoConnect.pdf"}, "Help Divuvev.pdf"},
        {{"OrvoConnect.pdf"}, "OrvoConnect.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Clears the files of the previous row, which would otherwise still win over the later
        // names.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        for (const QString& name : c.present)
            touch(name);
        EXPECT_EQ(main_window_help::findHelpFile(program), path(c.expected));
    }
}

TEST_F(HelpSearch, ReplacesAnExtensionAndIgnoresFolders)
{
    // Just the last extension is replaced; the dot inside the name stays. Candidates are plain
    // paths, so none of them has to exist here.
    EXPECT_EQ(main_window_help::helpFileCandidates(path("Orvo.Divuvev.exe")).first(), path("Orvo.Divuvev.pdf"));
    // A folder takes the second name in the order. A check for mere existence would return it and
    // never reach the real file, which has the third name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Help Divuvev.pdf"));
    touch("OrvoConnect.pdf");
    EXPECT_EQ(main_window_help::findHelpFile(path("orvo-divuvev")), path("OrvoConnect.pdf"))
        << "a folder of that name is no help file";
}

TEST_F(HelpSearch, NoneFoundNamesTheLastCandidate)
{
    try {
        main_window_help::findHelpFile(path("orvo-divuvev"));
        // Reached if the search returns in spite of the empty folder. Without it, a missing
        // exception would pass unnoticed.
        FAIL() << "no error";
    } catch (const orvo::EOrvoError& e) {
        // The message is compared as a whole and carries the full path of the last name tried, not
        // of the first.
        EXPECT_EQ(std::string(e.what()), "The help file " + path("OrvoConnect.pdf").toStdString() +
                                             " was not found on the default directory");
    }
}

} // namespace
