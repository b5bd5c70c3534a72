#pragma once
// The keys every desktop user tries for the project commands: Ctrl+N New, Ctrl+O Load,
// Ctrl+S Save, Ctrl+Q Close, on one window and every widget inside it. Each key clicks its
// tool bar button, so a disabled button (Save before there is a project) ignores its key as
// well, and the key runs exactly what the click runs, questions, dialogs and error box included.
#include <functional>

class QWidget;

namespace orvo {

class SkinButton;

struct ProjectCommandButtons {
    SkinButton* btnNew = nullptr;
    SkinButton* btnLoad = nullptr;
    SkinButton* btnSave = nullptr;
    SkinButton* btnClose = nullptr;
};

// `buttons` is asked at every key press, so the keys can be installed before the buttons exist
// and do nothing once they are gone.
void InstallProjectShortcuts(QWidget* window, std::function<ProjectCommandButtons()> buttons);

} // namespace orvo
