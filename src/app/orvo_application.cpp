/*
 * Wraps Qt's delivery of each event in runGuarded, passing along the window active at that moment.
 */
#include "app/orvo_application.h"

#include "platform/desktop/event_guard.h"

TOrvoApplication::TOrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOrvoApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays true when an exception cuts the delivery short.
    bool handled = true;
    orvo::runGuarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
