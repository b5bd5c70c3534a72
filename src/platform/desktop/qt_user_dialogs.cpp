/*
 * Builds a modal Qt dialog for each request, runs it and translates the outcome back into the
 * program's own types. Messages map their buttons through one table in both directions, while file
 * and number requests return an empty optional when the user cancels. Each call first notes which
 * window was active, so that the keyboard focus can go back there once the dialog has closed.
 */
#include "platform/desktop/qt_user_dialogs.h"

#include "platform/desktop/window_effects.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace orvo {

namespace {

// A closing dialog hands the X focus to the desktop when no window manager gives it to the window
// beneath, and the keys typed next (Ctrl+Q, the arrows) would reach no window of ours. The window
// that was active before the dialog (else the dialog's owner) takes the focus back.
class KeyboardFocusReturn {
public:
    explicit KeyboardFocusReturn(QWidget* owner) : m_window(QApplication::activeWindow())
    {
        if (!m_window && owner)
            m_window = owner->window();
    }
    ~KeyboardFocusReturn()
    {
        // Nothing is done when the window is hidden or already active again, so a focus that came
        // back by itself is left alone.
        if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window)
            takeKeyboardFocus(m_window);
    }
    KeyboardFocusReturn(const KeyboardFocusReturn&) = delete;
    KeyboardFocusReturn& operator=(const KeyboardFocusReturn&) = delete;

private:
    // Becomes null if the window is deleted while the dialog's event loop runs, and the destructor
    // then skips it.
    QPointer<QWidget> m_window;
};

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    DialogButton ours;
    QMessageBox::StandardButton qt;
};
// Its order is only the order in which buttons are added and looked up; a button missing here
// could be neither shown nor returned.
constexpr ButtonPair kButtons[] = {
    {DialogButton::Ok, QMessageBox::Ok},
    {DialogButton::Yes, QMessageBox::Yes},
    {DialogButton::No, QMessageBox::No},
    {DialogButton::Cancel, QMessageBox::Cancel},
};

// Cancel wins over No: Yes, No and Cancel together give Cancel, Yes and No give No, and Ok alone
// gives Ok.
DialogButton escapeAnswer(DialogButtons buttons)
{
    if (buttons & DialogButton::Cancel)
        return DialogButton::Cancel;
    if (buttons & DialogButton::No)
        return DialogButton::No;
    return DialogButton::Ok;
}

} // namespace

DialogButton QtUserDialogs::message(const MessageRequest& request)
{
    // Declared before the box, so it records the active window before the box shows and is
    // destroyed after the box has gone.
    const KeyboardFocusReturn focusReturn(request.owner);
    QMessageBox box(iconFor(request.kind), request.caption, request.text, QMessageBox::NoButton, request.owner);
    // A file or folder a message names (the manual's, a project's) can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty set counts as Ok alone, so the buttons shown and the escape answer agree.
    DialogButtons buttons = request.buttons ? request.buttons : DialogButtons(DialogButton::Ok);
    for (const ButtonPair& pair : kButtons)
        if (buttons & pair.ours)
            box.addButton(pair.qt);
    const DialogButton escape = escapeAnswer(buttons);
    for (const ButtonPair& pair : kButtons)
        if (pair.ours == escape)
            box.setEscapeButton(pair.qt);
    const int pressed = box.exec();
    for (const ButtonPair& pair : kButtons)
        if (pressed == pair.qt)
            return pair.ours;
    // A result that matches no pair in the table counts as dismissing the box.
    return escape;
}

std::optional<QString> QtUserDialogs::chooseFile(const FileRequest& request)
{
    const KeyboardFocusReturn focusReturn(request.owner);
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setFileMode(request.mode == FileRequest::Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(request.mode == FileRequest::Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an image request without a filter gets the image filter; in the other modes an empty
    // filter leaves the dialog's default in place.
    const QString filter = request.filter.isEmpty() && request.mode == FileRequest::Mode::OpenImage
                               ? imageFileFilter()
                               : request.filter;
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Queued before exec(), this fires once the dialog's event loop runs. With the dialog as
    // context, the call is dropped if the dialog is destroyed first.
    if (request.onShow)
        QTimer::singleShot(0, &dialog, request.onShow);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<double> QtUserDialogs::askNumber(const NumberRequest& request)
{
    const KeyboardFocusReturn focusReturn(request.owner);
    QInputDialog dialog(request.owner);
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.label);
    // Decimals and limits go in before the value, because the spin box rounds and bounds a value
    // by the settings it has at that moment.
    dialog.setDoubleDecimals(request.decimals);
    dialog.setDoubleRange(request.minimum, request.maximum);
    // With limits 0 and 100, a value of 150 starts at 100. std::clamp requires that the minimum is
    // not above the maximum.
    dialog.setDoubleValue(std::clamp(request.value, request.minimum, request.maximum));
    // QInputDialog has no suffix setting of its own, so its spin box is looked up among its
    // children; if none is found the suffix is left out.
    if (!request.suffix.isEmpty())
        if (auto* box = dialog.findChild<QDoubleSpinBox*>())
            box->setSuffix(request.suffix);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.doubleValue();
}

} // namespace orvo
