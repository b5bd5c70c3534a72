/*
 * Writes freedesktop entries that start the program and open its data folder.
 * createDesktopShortcuts settles the desktop folder and calls createDesktopLink for each link,
 * which takes the text from desktopEntryText and puts it in place as a whole file. Text values are
 * escaped by entryValue; the program's path is first quoted by execArgument, because Exec has two
 * layers of escaping. The two links are independent: the result of neither is looked at.
 */
#include "platform/desktop/desktop_links.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

namespace orvo {

namespace {

const char* const kLinkSuffix = ".desktop";

// A value of a desktop entry: no line breaks, backslashes doubled.
QString entryValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line: always quoted, so spaces and reserved characters in the path
// stay part of it and nothing in it can become another argument or a field code.
QString execArgument(const QString& argument)
{
    // A path /a b/50% becomes "/a b/50%%" with its quotes, and a dollar sign gets one backslash,
    // which entryValue then doubles.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

QString desktopFolder()
{
    QProcess query;
    query.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    // False when the tool is missing, fails or takes over two seconds; the fallback to the home
    // folder then applies, as it does for an empty or relative answer.
    if (query.waitForFinished(2000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0) {
        const QString answer = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (!answer.isEmpty() && QDir::isAbsolutePath(answer))
            return QDir::cleanPath(answer);
    } else if (query.state() != QProcess::NotRunning) {
        // Reached only while the tool still runs after the wait; one that could not be started is
        // NotRunning and needs no kill.
        query.kill();
        query.waitForFinished(500);
    }
    const QString home = QDir::homePath();
    // homePath gives the root folder when no home is set, and a Desktop folder directly under the
    // root would not be the user's.
    if (home.isEmpty() || home == QDir::rootPath())
        return QString();
    return QDir(home).filePath(QStringLiteral("Desktop"));
}

QString desktopEntryText(const QString& target, const QString& name, const QString& description,
                         DesktopLinkKind kind)
{
    QString text = QStringLiteral("[Desktop Entry]\nVersion=1.0\n");
    if (kind == DesktopLinkKind::Application) {
        const QFileInfo program(target);
        text += QStringLiteral("Type=Application\n");
        text += QStringLiteral("Name=%1\n").arg(entryValue(name));
        text += QStringLiteral("Comment=%1\n").arg(entryValue(description));
        // The order matters: a reader undoes the value's escapes first and the quoting second. The
        // %f survives arg(), which replaces only numbered markers, and stays outside the quotes as
        // the field code for a file.
        text += QStringLiteral("Exec=%1 %f\n").arg(entryValue(execArgument(program.absoluteFilePath())));
        text += QStringLiteral("Path=%1\n").arg(entryValue(program.absolutePath()));
        // The name of the icon `cmake --install` puts in the hicolor theme.
        text += QStringLiteral("Icon=orvo-divuvev\n");
        text += QStringLiteral("Terminal=false\n");
    } else {
        text += QStringLiteral("Type=Link\n");
        text += QStringLiteral("Name=%1\n").arg(entryValue(name));
        text += QStringLiteral("Comment=%1\n").arg(entryValue(description));
        text += QStringLiteral("URL=%1\n")
                    .arg(QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()).toEncoded()));
        text += QStringLiteral("Icon=folder\n");
    }
    return text;
}

bool createDesktopLink(const QString& target, const QString& linkFileName, const QString& description,
                       DesktopLinkKind kind, const QString& desktop)
{
    // The folder must exist already, and a slash in the name could lead the link out of it.
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir() || linkFileName.contains(QLatin1Char('/')))
        return false;
    QString name = linkFileName;
    // The shown name is the file name without its suffix: "Orvo Divuvev.desktop" becomes "Orvo
    // Divuvev".
    if (name.endsWith(QLatin1String(kLinkSuffix)))
        name.chop(int(qstrlen(kLinkSuffix)));

    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves an
    // earlier link intact.
    QSaveFile file(QDir(desktop).filePath(linkFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(desktopEntryText(target, name, description, kind).toUtf8());
    // A failed write also makes commit fail, so it needs no check of its own. Permissions are set
    // after this, on the file under its final name.
    if (!file.commit())
        return false;
    // Desktops run or open an entry on the desktop only when it is executable.
    return QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther);
}

void createDesktopShortcuts(const QString& dataFolder, const QString& desktop)
{
    // May still be empty when no desktop can be named; createDesktopLink then refuses both links,
    // but the data folder is created all the same.
    const QString folder = desktop.isEmpty() ? desktopFolder() : desktop;
    createDesktopLink(QCoreApplication::applicationFilePath(), QStringLiteral("Orvo Divuvev.desktop"),
                      QStringLiteral("Orvo Divuvev Application"), DesktopLinkKind::Application, folder);
    // Done before the second link is written, so that its target exists; createDesktopLink itself
    // does not check the target.
    if (!QFileInfo(dataFolder).isDir())
        QDir().mkpath(dataFolder);
    createDesktopLink(dataFolder, QStringLiteral("Orvo Divuvev DataBase.desktop"),
                      QStringLiteral("Orvo Divuvev Default DataBase"), DesktopLinkKind::Folder, folder);
}

} // namespace orvo
