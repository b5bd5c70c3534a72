#include "app/orvo_application.h"

#include "platform/desktop/user_dialogs.h"
#include "image/errors.h"

TOrvoApplication::TOrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOrvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const orvo::EAbort&) {
        // The user has seen the reason already.
    } catch (const std::exception& error) {
        orvo::showErrorBox(QString::fromUtf8(error.what()), activeWindow());
    } catch (...) {
        orvo::showErrorBox(QStringLiteral("Unknown error"), activeWindow());
    }
    return true;
}
