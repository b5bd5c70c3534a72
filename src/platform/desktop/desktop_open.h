#pragma once
// Opening documents and web addresses with the desktop's default program (QDesktopServices),
// through one replaceable launcher so tests can see what would have been opened.
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace orvo {

// Whether a viewer started for a document, with what the desktop said when none did.
using ViewerStarted = std::function<void(bool started, const QString& detail)>;

class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // True when the desktop accepted the request.
    virtual bool open(const QUrl& url) = 0;
    // Opens a local document and calls `done` (on this thread, while `context` lives) once it is
    // known whether a viewer started. As given: at once, with what open() answers.
    virtual void startViewer(const QUrl& url, QObject* context, ViewerStarted done);
};

// A local file (the help PDF) in the default viewer. False when it could not be opened.
bool openDocument(const QString& filePath);
// The same, told afterwards whether a viewer really started: the desktop's opener (xdg-open)
// may accept the file and then find no program for it. `done` runs once, while `context` lives.
void openDocumentInViewer(const QString& filePath, QObject* context, ViewerStarted done);
// A web address in the default browser. False when it could not be opened.
bool openWebAddress(const QUrl& address);

DesktopLauncher& desktopLauncher();
// Installs `launcher` (not owned); null puts QDesktopServices back.
void setDesktopLauncher(DesktopLauncher* launcher);

class ScopedDesktopLauncher {
public:
    explicit ScopedDesktopLauncher(DesktopLauncher& launcher);
    ~ScopedDesktopLauncher();
    ScopedDesktopLauncher(const ScopedDesktopLauncher&) = delete;
    ScopedDesktopLauncher& operator=(const ScopedDesktopLauncher&) = delete;

private:
    DesktopLauncher* m_previous;
};

} // namespace orvo
