#include "app/startup.h"

#include "app/main_window.h"
#include "app/main_window_picker_host.h"
#include "app/program_wizard_pages.h"
#include "dialogs/enter_adnotation.h"
#include "app/image_library_link.h"
#include "dialogs/load_patient_image.h"
#include "dialogs/new_patient.h"
#include "platform/desktop/desktop_links.h"
#include "skin/data_folder.h"
#include "toolbar/tool_bar.h"

#include <QApplication>
#include <QCloseEvent>

TfmSplah* fmSplah = nullptr;

ProgramWindows::~ProgramWindows()
{
    while (!windows.empty())
        windows.pop_back();
}

namespace {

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
    auto main = std::make_unique<orvo::TfmMain>();
    orvo::TfmMain* mainWindow = main.get();
    main->show();
    program.windows.push_back(std::move(main));
    // The wizard pages: children of the main window, hidden until the tool bar opens them.
    auto newPatient = std::make_unique<orvo::TfmNewPatient>(*mainWindow->ViewList(), mainWindow);
    auto loadPatientImage = std::make_unique<orvo::TfmLoadPatientImage>(*mainWindow->ViewList(), mainWindow);
    orvo::TfmNewPatient* fmNewPatient = newPatient.get();
    orvo::TfmLoadPatientImage* fmLoadPatientImage = loadPatientImage.get();
    program.windows.push_back(std::move(newPatient));
    program.windows.push_back(std::move(loadPatientImage));
    // The snapshot library, hidden until Preview Snapshots opens it over the main window.
    auto imageLibrary = std::make_unique<orvo::TfmImageLibrary>(mainWindow);
    orvo::TfmImageLibrary* fmImageLibrary = imageLibrary.get();
    program.windows.push_back(std::move(imageLibrary));
    // The annotation window sits on the main window, which opens it on a marker.
    program.windows.emplace_back(orvo::CreateAnnotationWindow(*mainWindow));

    // The tool bar, last. The main window hands it the project when its start timer runs.
    auto toolBar = std::make_unique<orvo::TfmToolBar>(*mainWindow);
    mainWindow->SetToolBar(toolBar.get());
    toolBar->SetImageLibrary(std::make_unique<orvo::ImageLibraryLink>(fmImageLibrary));
    toolBar->SetWizardPages(new orvo::ProgramWizardPages(*mainWindow, *fmNewPatient, *fmLoadPatientImage, fmImageLibrary,
                                                         *toolBar)); // a child of the tool bar
    // The colour and tooth pickers, owned by the main window, ask the tool bar.
    orvo::CreatePickers(*mainWindow, *toolBar, *toolBar);
    QObject::connect(toolBar.get(), &QObject::destroyed, mainWindow, [mainWindow] { mainWindow->SetToolBar(nullptr); });
    program.windows.push_back(std::move(toolBar));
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
