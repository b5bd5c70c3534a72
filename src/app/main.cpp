// orvo-divuvev [project.cnt]
#include "app/orvo_application.h"
#include "app/platform_choice.h"
#include "app/startup.h"
#include "platform/desktop/user_dialogs.h"
#include "image/errors.h"
#include "skin/image_provider.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Capture, click-through and global input need X11: on Wayland the program uses XWayland.
    chooseX11PlatformOnWayland();
    TOrvoApplication app(argc, argv);
    try {
        orvo::RepositoryScope repository;
        return RunProgram(app);
    } catch (const orvo::EAbort&) {
        return 1; // the user has been told already
    } catch (const std::exception& error) {
        // An error while the windows are made ends the start-up with its message.
        std::fprintf(stderr, "Orvo Divuvev: %s\n", error.what());
        orvo::showErrorBox(QString::fromStdString(error.what()));
        return 1;
    }
}
