/*
 * Builds the list of paths where the manual may lie beside the program, picks the first one that
 * is a file, and words the message for a viewer that does not start. The search follows the order
 * of the candidate list and reports failure by an exception that names the last candidate.
 */
#include "app/main_window_help.h"

#include "image/errors.h"

#include <QDir>
#include <QFileInfo>

namespace main_window_help {

QStringList helpFileCandidates(const QString& programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    const QString name = program.fileName();
    // The last dot counts, unless it is the first character: "orvo.bin.exe" gives the stem
    // "orvo.bin", while ".orvo" keeps its whole name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return {QDir(folder).filePath(stem + QStringLiteral(".pdf")),
            QDir(folder).filePath(QStringLiteral("Help Divuvev.pdf")),
            QDir(folder).filePath(QStringLiteral("OrvoConnect.pdf"))};
}

QString findHelpFile(const QString& programPath)
{
    const QStringList candidates = helpFileCandidates(programPath);
    for (const QString& candidate : candidates) {
        // isFile() also passes over a directory that bears a candidate's name.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    throw orvo::EOrvoError(QStringLiteral("The help file %1 was not found on the default directory")
                               .arg(QDir::toNativeSeparators(candidates.last()))
                               .toStdString());
}

QString viewerFailedMessage(const QString& helpFile, const QString& detail)
{
    QString message = QStringLiteral("The help file could not be opened: no PDF viewer started. Install a PDF viewer, "
                                     "or open the manual yourself; it is %1")
                          .arg(QDir::toNativeSeparators(helpFile));
    if (!detail.isEmpty())
        message += QStringLiteral("\n\n") + detail;
    return message;
}

} // namespace main_window_help
