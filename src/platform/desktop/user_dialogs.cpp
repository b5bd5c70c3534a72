/*
 * The free functions here pack their arguments into a MessageRequest and hand it to whichever
 * UserDialogs the pointer g_installed selects at that moment. Setting that pointer, directly or
 * for a scope, therefore redirects later calls without touching the callers. The image filter is
 * independent of it and is built from Qt's list of readable formats.
 */
#include "platform/desktop/user_dialogs.h"

#include "platform/desktop/qt_user_dialogs.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QStringList>

namespace orvo {

namespace {
UserDialogs* g_installed = nullptr;
}

UserDialogs& userDialogs()
{
    // Built on the first call, even when other dialogs are installed by then.
    static QtUserDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void setUserDialogs(UserDialogs* dialogs) { g_installed = dialogs; }

// Scopes must end in reverse order of their creation, since each puts back the pointer it found,
// which may be null.
ScopedUserDialogs::ScopedUserDialogs(UserDialogs& dialogs) : m_previous(g_installed) { g_installed = &dialogs; }
ScopedUserDialogs::~ScopedUserDialogs() { g_installed = m_previous; }

void showMessage(const QString& text, const QString& caption, QWidget* owner, MessageKind kind)
{
    MessageRequest request;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.buttons = DialogButton::Ok;
    request.owner = owner;
    userDialogs().message(request);
}

DialogButton confirm(const QString& text, DialogButtons buttons, QWidget* owner)
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Confirm");
    request.text = text;
    request.buttons = buttons;
    request.owner = owner;
    return userDialogs().message(request);
}

void showErrorBox(const QString& text, QWidget* owner)
{
    showMessage(text, QCoreApplication::applicationName(), owner, MessageKind::Error);
}

QString imageFileFilter()
{
    QStringList patterns;
    QStringList entries;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        const QString pattern = QStringLiteral("*.") + suffix;
        patterns << pattern;
        // For the format "png" the pattern is "*.png" and the entry "PNG (*.png)"; spaces join
        // patterns within one entry, while ";;" separates entries.
        entries << QStringLiteral("%1 (%2)").arg(suffix.toUpper(), pattern);
    }
    QStringList filter;
    filter << QStringLiteral("Common Graphic Files (%1)").arg(patterns.join(QLatin1Char(' ')));
    filter << QStringLiteral("All Files (*)");
    filter << entries;
    return filter.join(QStringLiteral(";;"));
}

} // namespace orvo
