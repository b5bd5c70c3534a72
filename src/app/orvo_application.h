#pragma once
// The application object. Errors that escape an event handler end here, in one place: the
// program's own errors and every other exception are shown in the standard error box (through
// the dialogs seam); a silent abort shows nothing. The event is then over and the program goes on.
#include <QApplication>

class TOrvoApplication : public QApplication {
public:
    TOrvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
