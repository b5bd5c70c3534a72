// The manual as the clinician reads it: the built "Help Divuvev.pdf" turned into text with
// pdftotext, and every button name, key and file name it mentions looked up in the program:
// the texts and shortcuts of its windows as start-up makes them, its key decisions, its file names.
#include "app/main_window_help.h"
#include "app/main_window_keys.h"
#include "app/startup.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "skin/data_folder.h"
#include "workplace/snapshot_files.h"
#include "workplace/view_buttons.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::testing {
namespace {

const QString kMessagesChapter = QStringLiteral("What the messages mean");

QString manualText(bool layout = false)
{
    QProcess pdftotext;
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << QStringLiteral("-enc") << QStringLiteral("UTF-8") << QStringLiteral(ORVO_MANUAL_PDF) << QStringLiteral("-");
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils): " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    // The typesetting's ligatures ("fi" as one glyph) read as their letters.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Lines broken by the typesetting joined again, without the pages' numbers: the text of a
// phrase is what counts. In the program's sources a written line break counts as a break too.
QString joinedLines(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("\\n\\s*\\d+\\s*\\n")), QStringLiteral("\n"));
    text.replace(QLatin1String("\\n"), QLatin1String(" "));
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return text;
}

// The phrases in double quotes (typographic or straight).
QStringList quotedPhrases(const QString& text)
{
    QStringList phrases;
    static const QRegularExpression quoted(QStringLiteral("[\"\u201C]([^\"\u201D]+)[\"\u201D]"));
    for (auto it = quoted.globalMatch(text); it.hasNext();)
        phrases << it.next().captured(1).trimmed();
    return phrases;
}

// What the running program shows as names: every tooltip, caption and window title of its
// windows, the hints its view buttons take once a view is open, and its desktop links.
class ManualAgainstProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartupOptions options;
        options.splashWait = Milliseconds(10);
        options.desktop = desktop.path();
        program = StartProgram(options);
        for (const auto& window : program.windows) {
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets << window.get();
            for (QWidget* widget : widgets) {
                names << widget->toolTip() << widget->windowTitle();
                if (auto* label = qobject_cast<QLabel*>(widget))
                    names << label->text();
                if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    names << button->text();
            }
            for (QShortcut* shortcut : window->findChildren<QShortcut*>())
                shortcuts << shortcut->key().toString(QKeySequence::PortableText);
        }
        for (const auto& roles : view_buttons::kViewButtons)
            for (std::string_view hint : {roles.viewHint, roles.contourHint})
                names << QString::fromLatin1(hint.data(), qsizetype(hint.size()));
        for (const QFileInfo& link : QDir(desktop.path()).entryInfoList(QDir::Files))
            names << link.completeBaseName();
        names.remove(QString());
    }

    ScriptedUserDialogs dialogs;
    QTemporaryDir desktop;
    ProgramWindows program;
    QSet<QString> names;
    QSet<QString> shortcuts;
};

TEST_F(ManualAgainstProgram, EveryControlItNamesIsOneTheProgramShows)
{
    const QString text = joinedLines(manualText());
    ASSERT_TRUE(text.contains(kMessagesChapter));
    const QStringList phrases = quotedPhrases(text.left(text.indexOf(kMessagesChapter)));
    ASSERT_GT(phrases.size(), 20) << "the manual names the controls in double quotes";
    for (const QString& phrase : phrases) {
        if (QFileInfo(phrase).suffix().size() == 3)
            continue; // a file name: see below
        EXPECT_TRUE(names.contains(phrase)) << "the manual names \"" << phrase.toStdString()
                                            << "\", which the program does not show";
    }
}

// The messages are quoted with "..." where the program puts in a name; each piece between is
// the program's own text.
TEST_F(ManualAgainstProgram, EveryMessageItQuotesIsTheProgramsText)
{
    QString sources;
    for (QDirIterator it(QStringLiteral(ORVO_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            sources += joinedLines(QString::fromUtf8(file.readAll()));
    }
    const QString text = joinedLines(manualText());
    const QStringList messages = quotedPhrases(text.mid(text.indexOf(kMessagesChapter)));
    ASSERT_GT(messages.size(), 10);
    for (const QString& message : messages) {
        for (QString piece : message.split(QRegularExpression(QStringLiteral("\\s*(\\.\\.\\.|\u2026)\\s*")), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(sources.contains(piece)) << "\"" << piece.toStdString() << "\" of the message \""
                                                 << message.toStdString() << "\" is not the program's";
        }
    }
}

// The keys table, read from its first column: shortcuts must be bound, keys must do something
// on the surface.
TEST_F(ManualAgainstProgram, EveryKeyInItsTableIsOneTheProgramAnswers)
{
    const QString text = manualText(true);
    const qsizetype from = text.indexOf(QStringLiteral("Keys and shortcuts"));
    const qsizetype to = text.indexOf(QStringLiteral("Undo and redo"), from);
    ASSERT_TRUE(from >= 0 && to > from);
    QStringList keys;
    for (const QString& line : text.mid(from, to - from).split(QLatin1Char('\n')).mid(2)) {
        if (line.isEmpty() || line.front().isSpace())
            continue; // a description going on, or the page's number
        const QString first = line.split(QRegularExpression(QStringLiteral("\\s{2,}"))).first();
        for (const QString& key : first.split(QRegularExpression(QStringLiteral(",? or "))))
            keys << key.trimmed();
    }
    ASSERT_GE(keys.size(), 15);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } surfaceKeys[] = {{"Arrow keys", Qt::Key_Left, {}}, {"Shift+arrow keys", Qt::Key_Up, Qt::ShiftModifier},
                       {"Space", Qt::Key_Space, {}}};
    int checked = 0;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        if (key.startsWith(QLatin1String("Ctrl+"))) {
            EXPECT_TRUE(shortcuts.contains(key)) << "not bound; the program binds " << QStringList(shortcuts.values()).join(' ').toStdString();
            ++checked;
            continue;
        }
        static const QRegularExpression letter(QStringLiteral("^(Shift\\+)?([A-Z])$"));
        if (const QRegularExpressionMatch m = letter.match(key); m.hasMatch()) {
            const Qt::KeyboardModifiers modifiers = m.capturedLength(1) ? Qt::ShiftModifier : Qt::NoModifier;
            EXPECT_NE(main_window_keys::decideKeyUp(Qt::Key_A + (m.captured(2).front().unicode() - 'A'), modifiers, false).action,
                      main_window_keys::KeyUpAction::Nothing);
            ++checked;
            continue;
        }
        for (const auto& k : surfaceKeys) {
            if (key == QLatin1String(k.name)) {
                EXPECT_NE(main_window_keys::decideKeyUp(k.key, k.modifiers, false).action, main_window_keys::KeyUpAction::Nothing);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 14) << "keys read: " << keys.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ManualAgainstProgram, EveryFileNameItGivesIsTheOneTheProgramUses)
{
    // A path broken after one of its slashes is one path.
    const QString text = joinedLines(manualText()).replace(QLatin1String("/ "), QLatin1String("/"));
    EXPECT_TRUE(text.contains(QStringLiteral("Help Divuvev.pdf")));
    QStringList helpNames;
    for (const QString& candidate : main_window_help::helpFileCandidates(QStringLiteral("/opt/orvo/orvo-divuvev")))
        helpNames << QFileInfo(candidate).fileName();
    EXPECT_TRUE(helpNames.contains(QStringLiteral("Help Divuvev.pdf")));

    static const QRegularExpression snapshot(QStringLiteral("_ScreenShot_(\\d+)\\.jpg"));
    const QRegularExpressionMatch first = snapshot.match(text);
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(QFileInfo(SnapshotFileName(QStringLiteral("/d"), 0)).fileName(), first.captured(0))
        << "the first snapshot's file";

    static const QRegularExpression dataFolder(QStringLiteral("\\$XDG_DATA_HOME(/[^ ]+ [^ ]+/[^ ]+ [^ ]+/Data)"));
    const QRegularExpressionMatch data = dataFolder.match(text);
    ASSERT_TRUE(data.hasMatch());
    EXPECT_EQ(QString::fromStdString(DataFolderFor("/x", "/home/u")), QStringLiteral("/x") + data.captured(1));
    EXPECT_TRUE(text.contains(QStringLiteral("/.local/share") + data.captured(1)));
    EXPECT_EQ(QString::fromStdString(DataFolderFor(nullptr, "/home/u")), QStringLiteral("/home/u/.local/share") + data.captured(1));

    EXPECT_TRUE(text.contains(QStringLiteral(".cnt")));
    EXPECT_TRUE(names.contains(QStringLiteral("Orvo Divuvev DataBase"))) << "the data folder's link";
}

} // namespace
} // namespace orvo::testing
