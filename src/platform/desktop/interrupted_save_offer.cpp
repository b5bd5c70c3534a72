/*
 * Goes through the interrupted saves found, asks a Yes/No question for each that is not skipped,
 * and restores on Yes. Two sets decide what is skipped: refused copies, remembered for the life of
 * the process, and targets already restored, remembered for one call.
 */
#include "platform/desktop/interrupted_save_offer.h"

#include "model/interrupted_save.h"
#include "image/errors.h"
#include "platform/desktop/user_dialogs.h"

#include <QSet>

namespace orvo {

namespace {
QSet<QString>& declined()
{
    static QSet<QString> copies;
    return copies;
}
} // namespace

QString interruptedSaveQuestion(const QString& target, const QString& damage, const QString& copy)
{
    // The three-argument arg() fills the markers in a single pass, so a "%1" or "%2" inside a path
    // or the damage text stays as it is.
    return QStringLiteral("The last save of \"%1\" did not end, and the file is damaged:\n%2\n"
                          "Its content from before that save is kept in \"%3\".\n"
                          "Do you want to put that content back into \"%1\" ?")
        .arg(target, damage, copy);
}

void offerToRestoreInterruptedSaves(const TOrvoViews& like, const QString& fileName, QWidget* owner)
{
    QSet<QString> restored; // a file put back is whole: its older copies went with it
    for (const InterruptedSave& save : FindInterruptedSaves(like, fileName)) {
        if (declined().contains(save.copy) || restored.contains(save.target))
            continue;
        const QString question = interruptedSaveQuestion(save.target, QString::fromStdString(save.damage), save.copy);
        if (confirm(question, DialogButton::Yes | DialogButton::No, owner) != DialogButton::Yes) {
            declined().insert(save.copy);
            continue;
        }
        try {
            RestoreInterruptedSave(save);
            // Reached only when the restore did not throw: after a failure another copy of the
            // same target is still offered.
            restored.insert(save.target);
        } catch (const EOrvoError& e) {
            showErrorBox(QString::fromStdString(e.what()), owner);
        }
    }
}

} // namespace orvo
