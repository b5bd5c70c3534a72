// The start-up in this process, with a short splash wait: the splash during the wait and gone
// after it, the links, the main window on the work area.
#include "app/startup.h"
#include "desktop/gui_fixtures.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the whole start-up once inside the test process and inspects what it leaves behind.
// StartProgram blocks for the splash wait, so a timer set beforehand looks at the splash from
// within that wait, and the remaining checks follow the return. The pictures are drawn here, with
// fully transparent frames.
SplashPictures plainPictures()
{
    SplashPictures pictures;
    pictures.background = orvo::test::cornerCutPicture(QSize(600, 384), 10, Qt::darkBlue);
    for (QImage& frame : pictures.frames) {
        frame = QImage(72, 72, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
    }
    return pictures;
}

TEST(Startup, SplashDuringTheWaitThenLinksThenTheMainWindow)
{
    orvo::RepositoryScope repository;
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    StartupOptions options;
    options.splashWait = orvo::Milliseconds(300);
    // Sends the links to a temporary folder, so the test leaves the user's own desktop alone.
    options.desktop = desktop.path();
    options.splashPictures = plainPictures;

    bool splashUpDuringWait = false;
    // Fires 100 ms into the 300 ms wait, which works only because the wait processes events. The
    // null check comes first because fmSplah is null when no splash exists.
    QTimer::singleShot(100, [&] { splashUpDuringWait = fmSplah && fmSplah->isVisible(); });
    const ProgramWindows program = StartProgram(options);

    EXPECT_TRUE(splashUpDuringWait) << "the splash shows while the start-up waits";
    EXPECT_EQ(fmSplah, nullptr) << "and is gone before the windows are made";
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Orvo Divuvev"));
    for (const char* link : {"Orvo Divuvev.desktop", "Orvo Divuvev DataBase.desktop"})
        EXPECT_TRUE(QFileInfo(QDir(desktop.path()).filePath(QString::fromUtf8(link))).isExecutable()) << link;

    ASSERT_NE(program.mainWindow(), nullptr);
    EXPECT_TRUE(program.mainWindow()->isVisible());
    EXPECT_EQ(program.mainWindow()->geometry(),
              QRect(orvo::WorkAreaLeft, orvo::WorkAreaTop, orvo::WorkAreaWidth, orvo::WorkAreaHeight));
}

} // namespace
