#pragma once
// Opening documents and web addresses with the desktop's default program (QDesktopServices),
// through one replaceable launcher so tests can see what would have been opened.
#include <QString>
#include <QUrl>

namespace orvo {

class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // True when the desktop accepted the request.
    virtual bool open(const QUrl& url) = 0;
};

// A local file (the help PDF) in the default viewer. False when it could not be opened.
bool openDocument(const QString& filePath);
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
