#include "app/startup.h"

#include "platform/desktop/desktop_links.h"
#include "platform/image/errors.h"
#include "platform/image/qt/qimage_convert.h"
#include "skin/data_folder.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

TfmSplah* fmSplah = nullptr;

ProgramWindows::~ProgramWindows()
{
    while (!windows.empty())
        windows.pop_back();
}

namespace {

// The set-up background, "main-background", over the whole work area: what the program shows
// before its main window takes the screen over.
std::unique_ptr<QWidget> makeBackgroundWindow()
{
    auto window = std::make_unique<QLabel>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("fmMain"));
    window->setWindowTitle(QStringLiteral("Orvo Divuvev ver 1.0b"));
    window->setAlignment(Qt::AlignCenter);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    const orvo::TOrvoImage* background = orvo::RepositoryImage("main-background");
    if (!background)
        throw orvo::EOrvoError(orvo::MissingResourceMessage("main-background"));
    window->setPixmap(QPixmap::fromImage(orvo::toQImage(background->IEBitmap())));
    window->setGeometry(orvo::WorkAreaLeft, orvo::WorkAreaTop, orvo::WorkAreaWidth, orvo::WorkAreaHeight);
    window->show();
    return window;
}

// Closing the main window ends the event loop, whatever other windows are still up.
class QuitWhenClosed : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && static_cast<QCloseEvent*>(event)->isAccepted())
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ProgramWindows StartProgram(const StartupOptions& options)
{
    // 1. The title.
    QCoreApplication::setApplicationName(QStringLiteral("Orvo Divuvev"));

    // 2–4. The splash for the wait, dispatching events so that it animates; gone before any window.
    {
        auto splash = std::make_unique<TfmSplah>(options.splashPictures());
        fmSplah = splash.get();
        splash->show();
        orvo::waitProcessingEvents(options.splashWait);
        fmSplah = nullptr;
    }

    // 5. The desktop links, rewritten at every start.
    orvo::createDesktopShortcuts(QString::fromStdString(orvo::DataFolder), options.desktop);

    // 6. The windows, in their order; the first is the main window.
    ProgramWindows program;
    program.windows.push_back(makeBackgroundWindow());
    return program;
}

int RunProgram(QApplication& app, const StartupOptions& options)
{
    ProgramWindows program = StartProgram(options);
    QApplication::setQuitOnLastWindowClosed(false);
    QuitWhenClosed quitWhenClosed;
    program.mainWindow()->installEventFilter(&quitWhenClosed);
    return app.exec();
}
