// Installs the build into a scratch prefix once and checks what a Linux desktop reads from it:
// the desktop entry, the AppStream description, the icon and the project file type; and the user
// manual, where the Help button looks for it.
#include "app/main_window_help.h"
#include "e2e/program_under_test.h"
#include "model/orvo_views.h"
#include "model/project_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

using orvo::e2e::Outcome;
using orvo::e2e::run;

// The build is installed once for all tests of this fixture, and SetUp repeats an installation
// error in each of them rather than letting them fail on absent files. Most tests hand an
// installed file to the desktop's own tool for it and check the verdict, while the icons and the
// desktop entry's keys are read directly. The test of the manual in the build folder does without
// the fixture, as it needs no installation.
class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        // An empty optional means success; otherwise it holds the error text for SetUp.
        s_installError = orvo::e2e::installBuild(s_prefix->path());
    }
    // Removes the whole prefix, including the work files and the MIME database that the file-type
    // test writes into it.
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override { ASSERT_FALSE(s_installError) << "cmake --install: " << s_installError->toStdString(); }

    // Only joins the paths and does not look whether the file exists, so it also serves for files
    // still to be written.
    static QString installed(const QString& relative) { return s_prefix->filePath(relative); }

    static std::unique_ptr<QTemporaryDir> s_prefix;
    static std::optional<QString> s_installError;
};

std::unique_ptr<QTemporaryDir> InstalledProgram::s_prefix;
std::optional<QString> InstalledProgram::s_installError;

// Relative to the prefix; pass it through installed() before use.
const QString kDesktopEntry = QStringLiteral("share/applications/com.brelldentistry.OrvoDivuvev.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/com.brelldentistry.OrvoDivuvev.metainfo.xml");

TEST_F(InstalledProgram, PutsTheProgramsAndTheIconInPlace)
{
    for (const char* relative : {"bin/orvo-divuvev", "bin/orvo-project"}) {
        const QFileInfo program(installed(QString::fromLatin1(relative)));
        EXPECT_TRUE(program.isFile() && program.isExecutable()) << relative;
    }
    for (const int size : {48, 128, 256}) {
        // Both %1 are replaced by the one argument: 48 gives the 48x48 folder. A missing or
        // unreadable file loads as a null image of size 0 by 0, so the size check reports that
        // too.
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/orvo-divuvev.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/orvo-divuvev.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
}

TEST_F(InstalledProgram, DesktopEntryIsValidAndOpensProjects)
{
    const Outcome valid = run(QStringLiteral("desktop-file-validate"), {installed(kDesktopEntry)});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
    // Checked besides the exit code, so that a reported error fails the test even when the tool
    // ends with 0.
    EXPECT_FALSE(valid.output.contains(QLatin1String("error"))) << valid.output.toStdString();

    QFile entry(installed(kDesktopEntry));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // The line breaks on both sides make the whole line match: a further category or another key
    // ending in the same words would not pass. A key is never the first line, since a group header
    // comes before it.
    EXPECT_TRUE(text.contains("\nCategories=Graphics;MedicalSoftware;\n"));
    EXPECT_TRUE(text.contains("\nMimeType=application/x-orvo-divuvev-project;\n"));
    EXPECT_TRUE(text.contains("\nIcon=orvo-divuvev\n"));
}

TEST_F(InstalledProgram, AppStreamDescriptionIsValid)
{
    // --no-net keeps the validator from checking web addresses, so the result does not depend on a
    // connection.
    const Outcome valid = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), installed(kMetainfo)});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();
}

// A saved project is known by its name and, without one, by its first bytes.
TEST_F(InstalledProgram, SavedProjectHasItsOwnFileType)
{
    // Lookups read the database generated from the installed type descriptions, so it has to be
    // built before the first query.
    const Outcome database = run(QStringLiteral("update-mime-database"), {installed(QStringLiteral("share/mime"))});
    ASSERT_EQ(database.exitCode, 0) << database.output.toStdString();

    const QString named = installed(QStringLiteral("work/patient.cnt"));
    const QString unnamed = installed(QStringLiteral("work/patient-copy"));
    ASSERT_TRUE(QDir().mkpath(installed(QStringLiteral("work"))));
    orvo::WriteProjectFile(orvo::TOrvoViews(1920, 1080), named);
    // The same bytes under a name without an extension leave only the content to tell the type.
    ASSERT_TRUE(QFile::copy(named, unnamed));

    // xdg-mime asks the desktop's own file-type lookup; GNOME's (gio) reads shared-mime-info.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The scratch prefix comes first, and /usr/share stays for the system's own types.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), installed(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
    // This folder is never created, so types registered by the user who runs the test cannot
    // change the answer.
    env.insert(QStringLiteral("XDG_DATA_HOME"), installed(QStringLiteral("no-user-data")));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    for (const QString& file : {named, unnamed}) {
        const Outcome type = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file}, env);
        EXPECT_EQ(type.output.trimmed(), QStringLiteral("application/x-orvo-divuvev-project")) << file.toStdString();
    }
}

// "Pages:" is six characters long, so mid(6) leaves the padded number: "Pages:    12" gives 12.
// Without such a line, as when pdfinfo fails, the result is 0.
int pdfPages(const QString& pdf)
{
    const Outcome info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Every chapter starts on a page of its own.
TEST(UserManual, IsBesideTheBuiltProgramWithAPagePerChapter)
{
    const QString pdf = QStringLiteral(ORVO_BINARY_DIR "/bin/Help Divuvev.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    // At least, not exactly, because a chapter may run over several pages.
    EXPECT_GE(pdfPages(pdf), ORVO_MANUAL_CHAPTERS);
    EXPECT_EQ(main_window_help::findHelpFile(QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-divuvev")), pdf);
}

TEST_F(InstalledProgram, HelpFindsTheInstalledManual)
{
    const QString program = installed(QStringLiteral("bin/orvo-divuvev"));
    const QString manual = installed(QStringLiteral("bin/Help Divuvev.pdf"));
    EXPECT_EQ(main_window_help::findHelpFile(program), manual);
    // Counting the pages again shows that the installed copy is a readable PDF, which a matching
    // path alone would not.
    EXPECT_GE(pdfPages(manual), ORVO_MANUAL_CHAPTERS);
}

} // namespace
