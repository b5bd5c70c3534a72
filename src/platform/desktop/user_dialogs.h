#pragma once
// orvo::UserDialogs — every message box, question, file dialog and image-open dialog of the
// program goes through this one interface.
//
// The program runs with the Qt implementation (QtUserDialogs). Tests install a scripted one
// (testing/scripted_user_dialogs.h) that records what was asked and answers from a queue, because
// a real modal dialog would block a test forever.
#include <QFlags>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace orvo {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class DialogButton : unsigned { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// A message box or a question. The answer is the button pressed; closing the box without a
// button answers Cancel when the box has one, otherwise No, otherwise Ok.
struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text; // may hold several lines
    DialogButtons buttons = DialogButton::Ok;
    QPointer<QWidget> owner; // null: centred on the screen, owned by no window
};

// An open, save or image-open dialog.
struct FileRequest {
    enum class Mode { Open, Save, OpenImage };
    Mode mode = Mode::Open;
    QString title;
    QString initialFolder;
    QString fileName;      // proposed name (save) or preselected file
    QString filter;        // Qt form: "Orvo Divuvev Project File (*.cnt);;All Files (*)"; OpenImage fills its own when empty
    QString defaultSuffix; // without the dot, e.g. "cnt"
    bool confirmOverwrite = true; // save only
    QPointer<QWidget> owner;
    std::function<void()> onShow; // runs when the dialog appears (before the user can answer)
};

// A small input for one number (a length in millimetres, say).
struct NumberRequest {
    QString caption;
    QString label;    // the question beside the input
    double value = 0; // proposed, within minimum..maximum
    double minimum = 0;
    double maximum = 1000;
    int decimals = 2;
    QString suffix;   // shown after the number, e.g. " mm"
    QPointer<QWidget> owner;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual DialogButton message(const MessageRequest& request) = 0;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest& request) = 0;
    // The number given, within the request's limits, or nothing when the user cancelled.
    virtual std::optional<double> askNumber(const NumberRequest& request) = 0;
};

// The dialogs in use: the Qt ones unless a test installed others.
UserDialogs& userDialogs();
// Installs `dialogs` (not owned); null puts the Qt implementation back.
void setUserDialogs(UserDialogs* dialogs);

// Installs a set of dialogs for one scope and restores the previous ones afterwards.
class ScopedUserDialogs {
public:
    explicit ScopedUserDialogs(UserDialogs& dialogs);
    ~ScopedUserDialogs();
    ScopedUserDialogs(const ScopedUserDialogs&) = delete;
    ScopedUserDialogs& operator=(const ScopedUserDialogs&) = delete;

private:
    UserDialogs* m_previous;
};

// Shorthands for the common cases.
// A plain message box with an OK button ("Please select at least one tooth !", "Information").
void showMessage(const QString& text, const QString& caption, QWidget* owner = nullptr,
                 MessageKind kind = MessageKind::Information);
// A confirmation question; the caption is "Confirm".
DialogButton confirm(const QString& text, DialogButtons buttons, QWidget* owner = nullptr);
// The standard error box for an error that reached the application: caption is the
// application's name, error icon, OK button.
void showErrorBox(const QString& text, QWidget* owner = nullptr);

// The filter of the image-open dialog: "Common Graphic Files (...)" combining every format the
// picture loader reads, "All Files (*)", then one entry per format.
QString imageFileFilter();

} // namespace orvo
