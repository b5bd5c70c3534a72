/*
 * Binds four Ctrl keys to the tool bar's project buttons. The shortcuts share one copy of the
 * button lookup, which runs at the key press, and the button it finds is clicked.
 */
#include "toolbar/project_commands_shortcuts.h"

#include "platform/widgets/skin_button.h"

#include <QKeySequence>
#include <QShortcut>

#include <memory>
#include <utility>

namespace orvo {
namespace {

using ButtonOf = SkinButton* ProjectCommandButtons::*;

// Takes a pointer to member instead of a button, so each press picks from a freshly returned
// struct and no button pointer is kept that could dangle.
void addShortcut(QWidget* window, QKeyCombination keys, ButtonOf which,
                 const std::shared_ptr<std::function<ProjectCommandButtons()>>& buttons)
{
    // The window is the parent and deletes the shortcut with itself.
    auto* shortcut = new QShortcut(QKeySequence(keys), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [which, buttons] {
        if (SkinButton* button = (*buttons)().*which)
            button->click();
    });
}

} // namespace

void InstallProjectShortcuts(QWidget* window, std::function<ProjectCommandButtons()> buttons)
{
    const auto shared = std::make_shared<std::function<ProjectCommandButtons()>>(std::move(buttons));
    addShortcut(window, Qt::CTRL | Qt::Key_N, &ProjectCommandButtons::btnNew, shared);
    addShortcut(window, Qt::CTRL | Qt::Key_O, &ProjectCommandButtons::btnLoad, shared);
    addShortcut(window, Qt::CTRL | Qt::Key_S, &ProjectCommandButtons::btnSave, shared);
    addShortcut(window, Qt::CTRL | Qt::Key_Q, &ProjectCommandButtons::btnClose, shared);
}

} // namespace orvo
