#include "platform/desktop/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace orvo {

TickCount systemTickCount()
{
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return TickCount(std::uint64_t(started.elapsed()));
}

namespace {

// Notices a request to quit while no event loop runs (QCoreApplication::quit() then only
// delivers a Quit event).
class QuitWatcher : public QObject {
public:
    bool quitRequested = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            quitRequested = true;
        return false;
    }
};

} // namespace

bool waitProcessingEvents(Milliseconds duration, const TickSource& clock, const std::function<bool()>& stop)
{
    QCoreApplication* app = QCoreApplication::instance();
    QuitWatcher watcher;
    if (app)
        app->installEventFilter(&watcher);
    const TickSource& now = clock ? clock : TickSource(systemTickCount);
    const TickCount start = now();
    const auto wanted = std::uint64_t(duration.count() < 0 ? 0 : duration.count());
    bool completed = true;
    while (ticksBetween(start, now()) < wanted) {
        if (watcher.quitRequested || (stop && stop())) {
            completed = false;
            break;
        }
        if (app) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QThread::msleep(2); // the timers run at 10 per second at most: no need to spin
    }
    if (app)
        app->removeEventFilter(&watcher);
    return completed && !watcher.quitRequested;
}

} // namespace orvo
