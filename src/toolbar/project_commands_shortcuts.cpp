#include "toolbar/project_commands_shortcuts.h"

#include "platform/widgets/skin_button.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

namespace orvo {
namespace {

void addShortcut(QWidget* window, QKeyCombination keys, SkinButton* button)
{
    if (!button)
        return;
    auto* shortcut = new QShortcut(QKeySequence(keys), window);
    shortcut->setContext(Qt::WindowShortcut);
    // The window may outlive the tool bar's buttons by a moment at the end of the program.
    QPointer<SkinButton> target(button);
    QObject::connect(shortcut, &QShortcut::activated, window, [target] {
        if (target)
            target->click();
    });
}

} // namespace

void InstallProjectShortcuts(QWidget* window, const ProjectCommandButtons& buttons)
{
    addShortcut(window, Qt::CTRL | Qt::Key_N, buttons.btnNew);
    addShortcut(window, Qt::CTRL | Qt::Key_O, buttons.btnLoad);
    addShortcut(window, Qt::CTRL | Qt::Key_S, buttons.btnSave);
    addShortcut(window, Qt::CTRL | Qt::Key_Q, buttons.btnClose);
}

} // namespace orvo
