// The help button (the help file beside the program, opened with the desktop's viewer) and the
// information button.
#include "main_window_fixture.h"

#include "app/information_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace orvo::testing {
namespace {

// Help files beside the test program, removed again at the end.
class HelpFiles {
public:
    ~HelpFiles()
    {
        // Runs when the test's scope ends, also after a failed ASSERT, so a later test that
        // expects no help file does not find one.
        for (const QString& path : m_made)
            QFile::remove(path);
    }
    QString make(const QString& name)
    {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        QFile file(path);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The file stays
        // empty: the tests only need it to exist.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        m_made << path;
        return path;
    }

private:
    QStringList m_made;
};

using MainWindowHelp = MainWindowTest;

TEST_F(MainWindowHelp, OpensTheFirstHelpFileFoundAndMinimises)
{
    RecordingDesktopLauncher launcher;
    HelpFiles files;
    files.make("OrvoConnect.pdf");
    // Made second yet expected to be the one opened: the program's search order decides, not the
    // order of creation.
    const QString help = files.make("Help Divuvev.pdf");
    showMain();
    QTest::mouseClick(main->btnHelp, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(launcher.opened().size(), 1u);
    EXPECT_EQ(launcher.opened().front(), QUrl::fromLocalFile(help));
    EXPECT_TRUE(main->isMinimized());
    EXPECT_TRUE(dialogs.asked().empty());
}

// Needs a program directory without either help file. The click reports the error through the
// scripted dialogs, which record the text instead of waiting for a user.
TEST_F(MainWindowHelp, NoHelpFileIsAnErrorAndNothingHappens)
{
    RecordingDesktopLauncher launcher;
    showMain();
    QTest::mouseClick(main->btnHelp, Qt::LeftButton, {}, QPoint(3, 3));
    const QString expected = "The help file " +
                             QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath("OrvoConnect.pdf")) +
                             " was not found on the default directory";
    EXPECT_EQ(dialogs.messageTexts(), QStringList{expected});
    EXPECT_TRUE(launcher.opened().empty());
    EXPECT_FALSE(main->isMinimized());
}

// Without a viewer nothing would show the manual: the windows stay, and the message says where
// the manual is.
TEST_F(MainWindowHelp, WhenNoViewerStartsItSaysSoNamesTheManualAndMinimisesNothing)
{
    RecordingDesktopLauncher launcher;
    // The launcher still takes the request but reports that nothing started.
    launcher.result = false;
    HelpFiles files;
    const QString help = files.make("OrvoConnect.pdf");
    showMain();
    QTest::mouseClick(main->btnHelp, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    const QString message = dialogs.messageTexts().first();
    EXPECT_TRUE(message.contains("no PDF viewer started")) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(help))) << message.toStdString();
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(MainWindowHelp, InformationButtonShowsTheInformationWindowModally)
{
    showMain();
    bool shown = false;
    // Scheduled before the click, because the click does not return while the modal window is
    // open. The timer then fires inside that window's own event loop.
    QTimer::singleShot(300, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Both the type and the parent must match; with no modal window the cast gives null and
        // shown stays false.
        shown = dynamic_cast<TfmInformation*>(modal) && modal->parentWidget() == main.get();
        // Closes a modal window of the wrong type too, so the click returns and the test fails
        // instead of hanging.
        if (modal)
            modal->close();
    });
    QTest::mouseClick(main->btnInfo, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed and gone";
}

} // namespace
} // namespace orvo::testing
