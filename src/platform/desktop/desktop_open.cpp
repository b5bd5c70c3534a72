#include "platform/desktop/desktop_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace orvo {

void DesktopLauncher::startViewer(const QUrl& url, QObject*, ViewerStarted done) { done(open(url), QString()); }

namespace {

// xdg-open runs the viewer it finds and, on a desktop without its own opener, waits for it to
// end; with none to be found it ends at once with an error. So it is still running after this
// long only because a viewer runs.
constexpr int kViewerStartedAfterMs = 3000;

class QtDesktopLauncher : public DesktopLauncher {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    void startViewer(const QUrl& url, QObject* context, ViewerStarted done) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty() || !url.isLocalFile())
            return DesktopLauncher::startViewer(url, context, std::move(done));
        // The process lives as long as the viewer (xdg-open may wait for it), not as the request.
        auto* process = new QProcess(QCoreApplication::instance());
        process->setProcessChannelMode(QProcess::MergedChannels);
        struct Request {
            QPointer<QObject> context;
            ViewerStarted done;
            bool answered = false;
            QString said; // what the opener wrote before the answer
            void answer(bool started, const QString& detail)
            {
                if (answered)
                    return;
                answered = true;
                if (context)
                    done(started, detail);
            }
        };
        auto request = std::make_shared<Request>(Request{context, std::move(done)});
        QObject::connect(process, &QProcess::errorOccurred, process, [process, request](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                request->answer(false, process->errorString());
                process->deleteLater();
            }
        });
        // Read as it comes, so a viewer that writes a lot never waits for the pipe.
        QObject::connect(process, &QProcess::readyRead, process, [process, request] {
            const QString more = QString::fromLocal8Bit(process->readAll());
            if (!request->answered && request->said.size() < 4096)
                request->said += more;
        });
        QObject::connect(process, &QProcess::finished, process, [process, request](int code, QProcess::ExitStatus status) {
            request->said += QString::fromLocal8Bit(process->readAll());
            // The opener's last line is its conclusion; before it come the programs it tried.
            const QStringList lines = request->said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            request->answer(status == QProcess::NormalExit && code == 0, lines.isEmpty() ? QString() : lines.last().trimmed());
            process->deleteLater();
        });
        QTimer::singleShot(kViewerStartedAfterMs, process, [request] { request->answer(true, QString()); });
        process->start(opener, {url.toLocalFile()});
    }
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

void openDocumentInViewer(const QString& filePath, QObject* context, ViewerStarted done)
{
    if (filePath.isEmpty())
        return done(false, QString());
    desktopLauncher().startViewer(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()), context, std::move(done));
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
