#pragma once
// The program's start-up: the title, the splash for five seconds, the desktop links, the windows
// in their order, then the event loop until the main window closes.
#include "app/splash_window.h"
#include "platform/desktop/clock.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QApplication;

struct StartupOptions {
    orvo::Milliseconds splashWait = orvo::kSplashWait;
    // Where the desktop links go; the user's desktop folder when empty.
    QString desktop;
    std::function<SplashPictures()> splashPictures = loadSplashPictures;
};

// The long-lived windows, in the order they were made; the first is the main window. They are
// destroyed in the reverse order, before the application object.
struct ProgramWindows {
    std::vector<std::unique_ptr<QWidget>> windows;
    QWidget* mainWindow() const { return windows.empty() ? nullptr : windows.front().get(); }
    // The first window of that class, or null.
    template <typename T>
    T* find() const
    {
        for (const auto& w : windows)
            if (auto* found = dynamic_cast<T*>(w.get()))
                return found;
        return nullptr;
    }
    ProgramWindows() = default;
    ProgramWindows(ProgramWindows&&) = default;
    ProgramWindows& operator=(ProgramWindows&&) = default;
    ~ProgramWindows();
};

// The splash while it exists, else null.
extern TfmSplah* fmSplah;

// Every step before the event loop. The repository must exist (RepositoryScope).
ProgramWindows StartProgram(const StartupOptions& options = {});

// The whole program: StartProgram, then the event loop until the main window closes.
int RunProgram(QApplication& app, const StartupOptions& options = {});
