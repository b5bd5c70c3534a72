#include "platform/desktop/desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace orvo {

namespace {

class QtDesktopLauncher : public DesktopLauncher {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DesktopLauncher* g_installed = nullptr;

} // namespace

DesktopLauncher& desktopLauncher()
{
    static QtDesktopLauncher qtLauncher;
    return g_installed ? *g_installed : qtLauncher;
}

void setDesktopLauncher(DesktopLauncher* launcher) { g_installed = launcher; }

ScopedDesktopLauncher::ScopedDesktopLauncher(DesktopLauncher& launcher) : m_previous(g_installed)
{
    g_installed = &launcher;
}
ScopedDesktopLauncher::~ScopedDesktopLauncher() { g_installed = m_previous; }

bool openDocument(const QString& filePath)
{
    if (filePath.isEmpty())
        return false;
    return desktopLauncher().open(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

bool openWebAddress(const QUrl& address)
{
    // Only web pages: a setting that names a local program or another scheme is not run.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return desktopLauncher().open(address);
}

} // namespace orvo
