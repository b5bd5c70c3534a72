// The desktop links: written at every start, executable, safe for any path, silent on failure.
#include "platform/desktop/desktop_links.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Writes desktop links into temporary folders and reads them back as text, key by key, to check
// their content, their permissions and what happens when writing fails. The fixture tests go
// through the file system; the DesktopEntryText tests look mainly at the generated text, where
// quoting and escaping decide whether a path can be misread. The last test redirects the home
// directory to see which folder counts as the desktop. An unreadable file reads as empty text
// here, so a missing link shows up as a failed comparison.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of `key` in a desktop entry, read the way a desktop reads it.
QString entryKey(const QString& path, const QString& key)
{
    // Including the equals sign in the match keeps a longer key with the same beginning, such as
    // Name[de], from being taken for Name.
    for (const QString& line : readAll(path).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return QString();
}

// Keeps the desktop and data folders under one temporary directory, which is deleted with the
// fixture. Only the desktop folder is made in advance; the data folder is left out so that a test
// can see it being created.
class DesktopLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        desktop = root.filePath(QStringLiteral("Desktop"));
        // The spaces in this path make the folder link's address depend on correct URL handling.
        data = root.filePath(QStringLiteral("share/Brell Dentistry/Orvo Divuvev/Data"));
        ASSERT_TRUE(QDir().mkpath(desktop));
    }
    QString link(const char* name) const { return QDir(desktop).filePath(QString::fromUtf8(name)); }

    QTemporaryDir root;
    QString desktop;
    QString data;
};

TEST_F(DesktopLinks, BothLinksAreWrittenExecutableAndComeBackAfterDeletion)
{
    // The second round starts with the links and the data folder deleted, and must produce the
    // same result as the first.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        createDesktopShortcuts(data, desktop);
        const QString program = link("Orvo Divuvev.desktop");
        const QString folder = link("Orvo Divuvev DataBase.desktop");
        ASSERT_TRUE(QFileInfo::exists(program));
        ASSERT_TRUE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFileInfo(program).isExecutable());
        EXPECT_TRUE(QFileInfo(folder).isExecutable());
        EXPECT_TRUE(QFileInfo(data).isDir()) << "the data folder is created for its link";

        EXPECT_EQ(entryKey(program, QStringLiteral("Type")), QStringLiteral("Application"));
        EXPECT_EQ(entryKey(program, QStringLiteral("Name")), QStringLiteral("Orvo Divuvev"));
        EXPECT_EQ(entryKey(program, QStringLiteral("Comment")), QStringLiteral("Orvo Divuvev Application"));
        EXPECT_EQ(entryKey(program, QStringLiteral("Path")), QCoreApplication::applicationDirPath());
        // Only containment is checked, because the Exec value also carries quotes and a field code
        // around the path.
        EXPECT_TRUE(entryKey(program, QStringLiteral("Exec")).contains(QCoreApplication::applicationFilePath()));
        EXPECT_EQ(entryKey(folder, QStringLiteral("Type")), QStringLiteral("Link"));
        EXPECT_EQ(entryKey(folder, QStringLiteral("Comment")), QStringLiteral("Orvo Divuvev Default DataBase"));
        // Parsing the value as a URL undoes any percent-encoding, so the plain paths can be
        // compared.
        EXPECT_EQ(QUrl(entryKey(folder, QStringLiteral("URL"))).toLocalFile(), data);

        // The user deletes both links and the data folder before the next start.
        QFile::remove(program);
        QFile::remove(folder);
        // Removes the data folder together with its parents, so the next round has to create the
        // whole chain again.
        QDir(root.filePath(QStringLiteral("share"))).removeRecursively();
    }
}

TEST_F(DesktopLinks, AnOldLinkOfTheSameNameIsReplaced)
{
    QFile old(link("Orvo Divuvev.desktop"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[Desktop Entry]\nType=Application\nExec=/somewhere/else\n");
    old.close();
    createDesktopShortcuts(data, desktop);
    EXPECT_FALSE(readAll(link("Orvo Divuvev.desktop")).contains(QStringLiteral("/somewhere/else")));
}

TEST_F(DesktopLinks, FailuresAreSilent)
{
    // The target folder does not exist, and the call reports that by returning false.
    EXPECT_FALSE(createDesktopLink(QStringLiteral("/bin/true"), QStringLiteral("x.desktop"), QStringLiteral("d"),
                                   DesktopLinkKind::Application, root.filePath(QStringLiteral("missing"))));
    // A name that climbs out of the desktop folder is refused even though the folder itself is
    // writable.
    EXPECT_FALSE(createDesktopLink(QStringLiteral("/bin/true"), QStringLiteral("../x.desktop"), QStringLiteral("d"),
                                   DesktopLinkKind::Application, desktop));
    // Without write permission on the folder no new file can be created in it, which makes both
    // links fail.
    QFile::setPermissions(desktop, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    createDesktopShortcuts(data, desktop); // must not throw or crash
    // Write permission has to come back, or the temporary directory could not be emptied at the
    // end.
    QFile::setPermissions(desktop, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (getuid() != 0) // root writes anyway
        EXPECT_FALSE(QFileInfo::exists(link("Orvo Divuvev.desktop")));
}

// Two layers of escaping add up. Inside the quotes a backslash goes before a double quote,
// backtick, dollar sign or backslash; then each backslash is doubled, as in any string value of
// the entry. So $ becomes \\$ and a single backslash becomes four. A percent sign is doubled,
// because alone it would begin a field code; the %f after the closing quote is a real one.
TEST(DesktopEntryText, ExecQuotesThePathSoNothingInItBecomesAnArgumentOrFieldCode)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/orvo/orvo-divuvev", R"(Exec="/opt/orvo/orvo-divuvev" %f)"},
        {"/home/a b/orvo", R"(Exec="/home/a b/orvo" %f)"},
        {"/x/it's \"q\"", R"(Exec="/x/it's \\"q\\"" %f)"},
        {"/x/$HOME`id`", R"(Exec="/x/\\$HOME\\`id\\`" %f)"},
        {"/x/100%f", R"(Exec="/x/100%%f" %f)"},
        {"/x/back\\slash", R"(Exec="/x/back\\\\slash" %f)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString text = desktopEntryText(QString::fromUtf8(c.path), QStringLiteral("Orvo Divuvev"),
                                              QStringLiteral("Orvo Divuvev Application"), DesktopLinkKind::Application);
        // The appended line break makes sure nothing follows the field code on the Exec line.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.exec) + QLatin1Char('\n'))) << text.toStdString();
    }
}

// The link starts the program it was written by and shows the program's installed icon; the
// desktop's own validator accepts it.
TEST(DesktopEntryText, ApplicationLinkIsAValidEntryWithTheProgramsIcon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = desktopEntryText(QStringLiteral("/usr/local/bin/orvo-divuvev"), QStringLiteral("Orvo Divuvev"),
                                          QStringLiteral("Orvo Divuvev Application"), DesktopLinkKind::Application);
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=orvo-divuvev\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/usr/local/bin/orvo-divuvev\" %f\n"))) << text.toStdString();
    // The validator also checks the file name, so the file needs the .desktop ending.
    QFile entry(dir.filePath(QStringLiteral("orvo-divuvev.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(text.toUtf8());
    // Closing flushes the text to disk before another process reads it.
    entry.close();
    QProcess validate;
    // Joins standard error to the output, so that the validator's complaints appear in the failure
    // message wherever it prints them.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entry.fileName()});
    // Also fails when the validator cannot be started, so desktop-file-validate must be installed.
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QString output = QString::fromUtf8(validate.readAll());
    EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("error"))) << output.toStdString();
}

TEST(DesktopEntryText, ALineBreakInAValueCannotAddAKey)
{
    const QString text = desktopEntryText(QStringLiteral("/data/evil\nExec=rm -rf ~"), QStringLiteral("n\nExec=x"),
                                          QStringLiteral("d"), DesktopLinkKind::Folder);
    // A folder link has no Exec line of its own, so one that starts with Exec could only come from
    // a line break in the address or the name.
    for (const QString& line : text.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QStringLiteral("Exec"))) << line.toStdString();
    // The break survives as a backslash followed by n, which keeps the whole name on its own line.
    EXPECT_TRUE(text.contains(QStringLiteral("Name=n\\nExec=x\n")));
}

TEST(DesktopFolder, FollowsTheUsersDirectoriesElseDesktopInHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Both variables are replaced: a configured XDG_CONFIG_HOME would otherwise take precedence
    // over .config in the temporary home.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());

    // No user-dirs.dirs exists yet, so this is the fallback.
    EXPECT_EQ(desktopFolder(), home.filePath(QStringLiteral("Desktop")));

    QDir().mkpath(home.filePath(QStringLiteral(".config")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME is written literally, so desktopFolder has to expand it itself.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    EXPECT_EQ(desktopFolder(), home.filePath(QStringLiteral("Schreibtisch")));

    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
} // namespace orvo
