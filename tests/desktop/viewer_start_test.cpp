// Opening a document in the desktop's viewer with the real opener (xdg-open): the answer comes
// once it is known whether a viewer started, from a desktop set up by the test: one with no
// program for PDF files, one with a viewer that records what it was given.
#include "platform/desktop/desktop_open.h"
#include "platform/desktop/testing/x11_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace orvo {
namespace {

// The desktop the opener sees: its settings and programs in a folder of the test's own.
class ViewerStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "BROWSER"})
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_DATA_HOME", QFile::encodeName(desktop.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(desktop.filePath("system")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(desktop.filePath("config")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(desktop.filePath("system-config")));
        qunsetenv("BROWSER");
        QDir().mkpath(desktop.filePath("data/applications"));
        QDir().mkpath(desktop.filePath("config"));
        document = desktop.filePath("Help Divuvev.pdf");
        write(document, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
    }
    void TearDown() override
    {
        for (const Saved& s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A viewer for PDF files that writes the file it was given and stays open.
    void installViewer()
    {
        const QString script = desktop.filePath("viewer.sh");
        write(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.opened\"\nsleep 15\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(desktop.filePath("data/applications/test-pdf-viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + QFile::encodeName(script) +
                  " %f\nMimeType=application/pdf;\n");
        write(desktop.filePath("config/mimeapps.list"), "[Default Applications]\napplication/pdf=test-pdf-viewer.desktop\n");
    }

    struct Answer {
        bool started;
        QString detail;
    };
    std::optional<Answer> open()
    {
        std::optional<Answer> answer;
        QObject context;
        openDocumentInViewer(document, &context, [&](bool started, const QString& detail) { answer = Answer{started, detail}; });
        testing::waitUntil([&] { return answer.has_value(); }, 20000);
        return answer;
    }

    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved;
    // xdg-open splits its folder lists at spaces, and the program's name has one.
    QTemporaryDir desktop{QDir::tempPath() + QStringLiteral("/viewer-start-XXXXXX")};
    QString document;
};

TEST_F(ViewerStart, WithNoViewerForPdfFilesItSaysSoWithTheOpenersWords)
{
    const std::optional<Answer> answer = open();
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_FALSE(answer->started);
    EXPECT_TRUE(answer->detail.contains(QStringLiteral("Help Divuvev.pdf"))) << answer->detail.toStdString();
    EXPECT_FALSE(answer->detail.contains(QLatin1Char('\n'))) << "the opener's conclusion, not every program it tried";
}

TEST_F(ViewerStart, AViewerThatStartsIsReportedStartedWithTheDocument)
{
    installViewer();
    const std::optional<Answer> answer = open();
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_TRUE(answer->started) << answer->detail.toStdString();
    QFile opened(desktop.filePath("viewer.sh.opened"));
    ASSERT_TRUE(testing::waitUntil([&] { return opened.exists(); }, 10000));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(opened.readAll()), document);
}

} // namespace
} // namespace orvo
