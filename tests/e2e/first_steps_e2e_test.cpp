// A new user's first steps in the real program, driven from outside with real clicks and keys:
// the name typed right after New reaches the name box; Help with no PDF viewer leaves the
// windows up and says so; Help with a viewer hands it the manual and then minimises.
//
// Where the program puts its controls comes from its own design tables, scaled for the screen
// the way the program scales them.
#include "e2e/program_under_test.h"

#include "app/form_designs.h"
#include "dialogs/new_patient_design.h"
#include "platform/desktop/testing/x11_session.h"
#include "skin/geometry.h"
#include "toolbar/tool_bar_design.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvo {
namespace {

using e2e::ProgramUnderTest;

const QString kMainTitle = QStringLiteral("Orvo Divuvev ver 1.0b");
// The tool bar's title, and the title of the program's message boxes.
const QString kProgramTitle = QStringLiteral("Orvo Divuvev");

QRect designRectOf(std::span<const ControlRow> table, std::string_view name)
{
    for (const ControlRow& row : table)
        if (row.name == name)
            return QRect(ScaleValue(row.rect.x), ScaleValue(row.rect.y), ScaleValue(row.rect.width), ScaleValue(row.rect.height));
    ADD_FAILURE() << "no control " << name << " in the design";
    return {};
}

QImage screenArea(QRect area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Whether a window manager runs on the display (the test runs with and without one).
bool windowManagerRuns()
{
    return e2e::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .output.contains(QStringLiteral("window id"));
}

class FirstSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(program.executable()).isExecutable()) << program.executable().toStdString();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        SetupAreaBox({screen.left(), screen.top(), screen.width(), screen.height()});
        // The desktop's programs, as the opener finds them: only what a test puts here. (Its
        // folder lists are split at spaces, so this folder has none in its name.)
        ASSERT_TRUE(programs.isValid());
        savedDataDirs = qgetenv("XDG_DATA_DIRS");
        savedBrowser = qgetenv("BROWSER");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(programs.path()));
        qunsetenv("BROWSER");
    }
    void TearDown() override
    {
        program.stop();
        qputenv("XDG_DATA_DIRS", savedDataDirs);
        if (!savedBrowser.isEmpty())
            qputenv("BROWSER", savedBrowser);
    }

    void startProgram()
    {
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitForWindow(kMainTitle, 30000)) << "no main window";
        const std::optional<QRect> bar = program.waitForWindow(kProgramTitle, 10000);
        ASSERT_TRUE(bar) << "no tool bar";
        toolBar = bar->topLeft();
        ASSERT_TRUE(waitForStillScreen()) << "the screen keeps changing";
    }

    // Until two looks at the screen, a capture's time apart, see the same: the program has
    // finished what it was doing.
    static bool waitForStillScreen()
    {
        QImage last = screenArea(QGuiApplication::primaryScreen()->geometry());
        return testing::waitUntil([&] {
            QTest::qWait(500);
            QImage now = screenArea(QGuiApplication::primaryScreen()->geometry());
            const bool still = now == last;
            last = std::move(now);
            return still;
        }, 15000);
    }

    QPoint onToolBar(std::string_view control) const
    {
        return toolBar + designRectOf(tool_bar_design::Controls(), control).center();
    }
    // The help and information buttons stand on the set-up picture, centred in the work area.
    QPoint onMainWindow(std::string_view control) const
    {
        return screen.topLeft() + QPoint(MarginX, MarginY) + designRectOf(MainWindowDesign(), control).center();
    }
    static void clickOn(QPoint at)
    {
        testing::moveMouseTo(at);
        QTest::qWait(80);
        testing::clickAt(at);
    }
    QString manual() const
    {
        return QDir(QFileInfo(program.executable()).absolutePath()).filePath(QStringLiteral("Help Divuvev.pdf"));
    }
    // The windows titled like the program's message boxes, the tool bar among them.
    int programTitledWindows() const { return int(program.windowIds(kProgramTitle).size()); }

    // A PDF viewer on the desktop: it writes the file it was given beside itself and stays open.
    QString installViewer()
    {
        const QString script = programs.filePath(QStringLiteral("viewer.sh"));
        const QString record = script + QStringLiteral(".opened");
        writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.opened\"\nsleep 20\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(programs.filePath(QStringLiteral("applications")));
        writeFile(programs.filePath(QStringLiteral("applications/test-pdf-viewer.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + QFile::encodeName(script) +
                      " %f\nMimeType=application/pdf;\n");
        QDir().mkpath(program.home() + QStringLiteral("/.config"));
        writeFile(program.home() + QStringLiteral("/.config/mimeapps.list"),
                  "[Default Applications]\napplication/pdf=test-pdf-viewer.desktop\n");
        return record;
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    ProgramUnderTest program;
    QRect screen;
    QPoint toolBar;
    QTemporaryDir programs{QDir::tempPath() + QStringLiteral("/first-steps-XXXXXX")};
    QByteArray savedDataDirs;
    QByteArray savedBrowser;
};

TEST_F(FirstSteps, TheNameTypedRightAfterNewReachesTheNameBox)
{
    startProgram();
    const QRect page(screen.topLeft() + QPoint((screen.width() - ScaleValue(new_patient_design::kWidth)) / 2,
                                               (screen.height() - ScaleValue(new_patient_design::kHeight)) / 2),
                     QSize(ScaleValue(new_patient_design::kWidth), ScaleValue(new_patient_design::kHeight)));
    const QRect nameBox = designRectOf(new_patient_design::Controls(), "edPatientName").translated(page.topLeft());
    const QImage before = screenArea(nameBox);
    clickOn(onToolBar("btnNew"));
    QImage shown;
    ASSERT_TRUE(testing::waitUntil([&] { return (shown = screenArea(nameBox)) != before; }, 15000)) << "New shows no page";
    ASSERT_TRUE(waitForStillScreen());
    shown = screenArea(nameBox);

    // No click into the box first: the keys go wherever the keyboard is.
    ProgramUnderTest::typeText(QStringLiteral("Ana Pop"));
    EXPECT_TRUE(testing::waitUntil([&] { return screenArea(nameBox) != shown; }, 10000))
        << "the typed name does not show in the name box";
}

TEST_F(FirstSteps, HelpWithNoPdfViewerLeavesTheWindowsUpAndSaysSo)
{
    startProgram();
    const int before = programTitledWindows();
    clickOn(onMainWindow("btnHelp"));
    ASSERT_TRUE(testing::waitUntil([&] { return programTitledWindows() > before; }, 20000)) << "no message";
    EXPECT_FALSE(program.windowId(kMainTitle).isEmpty()) << "the main window was minimised";
    // The message answered, the program is there as before.
    e2e::pressKeysInWindow(program.windowIds(kProgramTitle).last(), QStringLiteral("Return"));
    EXPECT_TRUE(testing::waitUntil([&] { return programTitledWindows() == before; }, 10000));
    EXPECT_FALSE(program.windowId(kMainTitle).isEmpty());
}

TEST_F(FirstSteps, HelpHandsTheManualToTheViewerAndThenMinimises)
{
    const QString record = installViewer();
    startProgram();
    const int before = programTitledWindows();
    clickOn(onMainWindow("btnHelp"));
    ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo(record).size() > 0; }, 20000)) << "the viewer was not started";
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(opened.readAll()), manual());
    if (windowManagerRuns()) {
        EXPECT_TRUE(program.waitForNoWindow(kMainTitle, 15000)) << "not minimised";
    } else {
        // Without a window manager nothing iconifies a window; no message came at least, in the
        // time a failed start takes to be told (an absence has no event to wait for).
        QTest::qWait(4000);
        EXPECT_LE(programTitledWindows(), before) << "a message came although the viewer started";
    }
}

} // namespace
} // namespace orvo
