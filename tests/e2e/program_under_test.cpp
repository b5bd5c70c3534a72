#include "program_under_test.h"

#include "platform/desktop/testing/x11_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace orvo::e2e {

namespace {

// xdotool's answer is its standard output alone: what it says on standard error is no window id.
Outcome xdotool(const QStringList& arguments)
{
    Outcome outcome = run(QStringLiteral("xdotool"), arguments, QProcessEnvironment::systemEnvironment(), 15000, QProcess::SeparateChannels);
    outcome.output = outcome.output.trimmed();
    return outcome;
}

} // namespace

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs,
            QProcess::ProcessChannelMode channels)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(channels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

std::optional<QString> installBuild(const QString& prefix)
{
    const Outcome install = run(QStringLiteral(ORVO_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(ORVO_BINARY_DIR), QStringLiteral("--prefix"), prefix},
                                QProcessEnvironment::systemEnvironment(), 120000);
    if (install.exitCode == 0)
        return std::nullopt;
    return install.output;
}

QString builtProgram() { return QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-divuvev"); }
QString builtProjectTool() { return QStringLiteral(ORVO_BINARY_DIR "/bin/orvo-project"); }

std::optional<QRect> windowGeometry(const QString& windowId)
{
    // Given anything but a window number, xwininfo asks for a click on a window and waits.
    bool isNumber = false;
    windowId.toULong(&isNumber, 0);
    if (!isNumber)
        return std::nullopt;
    const Outcome info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}, QProcessEnvironment::systemEnvironment(), 5000);
    if (info.exitCode != 0)
        return std::nullopt;
    QRect rect;
    bool seen[4] = {};
    for (const QString& line : info.output.split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed();
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (name == QLatin1String("Absolute upper-left X"))
            rect.moveLeft(value), seen[0] = true;
        else if (name == QLatin1String("Absolute upper-left Y"))
            rect.moveTop(value), seen[1] = true;
        else if (name == QLatin1String("Width"))
            rect.setWidth(value), seen[2] = true;
        else if (name == QLatin1String("Height"))
            rect.setHeight(value), seen[3] = true;
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3]))
        return std::nullopt;
    return rect;
}

ProgramUnderTest::ProgramUnderTest(QString executable) : m_executable(std::move(executable)) {}

ProgramUnderTest::~ProgramUnderTest() { stop(); }

QString ProgramUnderTest::desktop() const { return m_home.filePath(QStringLiteral("Desktop")); }

QString ProgramUnderTest::dataFolder() const
{
    return m_home.filePath(QStringLiteral(".local/share/Brell Dentistry/Orvo Divuvev/Data"));
}

bool ProgramUnderTest::start(const QStringList& arguments)
{
    if (!m_home.isValid() || !QDir().mkpath(desktop()))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // XDG_CACHE_HOME stays the test's own: a fresh one would make every start rebuild the font
    // cache, which takes many seconds under AddressSanitizer.
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(m_executable, arguments);
    return m_process.waitForStarted(15000);
}

void ProgramUnderTest::stop()
{
    if (!running())
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

bool ProgramUnderTest::waitForExit(int timeoutMs)
{
    return !running() || m_process.waitForFinished(timeoutMs);
}

QStringList ProgramUnderTest::windowIds(const QString& title) const
{
    // A window that goes while xdotool looks at it (the splash closing, a window being replaced)
    // ends the search with an X error and a list cut short; such a search is made again. When
    // nothing matches, xdotool fails too, but silently.
    for (int attempt = 0; attempt < 5 && running(); ++attempt) {
        const Outcome search = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(m_process.processId()), QStringLiteral("--name"),
                                        QLatin1Char('^') + title + QLatin1Char('$')});
        if (search.exitCode != -1 && search.errors.isEmpty())
            return search.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return {};
}

QString ProgramUnderTest::windowId(const QString& title) const
{
    // A window the program is replacing may still be listed while it goes: the first that is
    // still there.
    for (const QString& id : windowIds(title))
        if (windowGeometry(id))
            return id;
    return {};
}

std::optional<QRect> ProgramUnderTest::window(const QString& title) const
{
    for (const QString& id : windowIds(title))
        if (const std::optional<QRect> geometry = windowGeometry(id))
            return geometry;
    return std::nullopt;
}

std::optional<QRect> ProgramUnderTest::waitForWindow(const QString& title, int timeoutMs)
{
    std::optional<QRect> found;
    orvo::testing::waitUntil([&] { return bool(found = window(title)); }, timeoutMs);
    return found;
}

bool ProgramUnderTest::waitForNoWindow(const QString& title, int timeoutMs)
{
    return orvo::testing::waitUntil([&] { return windowId(title).isEmpty(); }, timeoutMs);
}

void ProgramUnderTest::pressKeys(const QString& title, const QString& keys) { pressKeysInWindow(windowId(title), keys); }

void pressKeysInWindow(const QString& id, const QString& keys)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    // A program may answer its activation by hiding and showing its windows (the overlay takes a
    // fresh capture of the screen); keys typed meanwhile reach no window. Type once the focus
    // has stayed on the window for a while: longer than the program's own hiding and showing
    // takes, which nothing outside can see end.
    QElapsedTimer waited, kept;
    waited.start();
    kept.start();
    while (waited.elapsed() < 15000 && kept.elapsed() < 700) {
        QThread::msleep(50);
        if (xdotool({QStringLiteral("getwindowfocus")}).output != id)
            kept.restart();
    }
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

void ProgramUnderTest::typeKeys(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

bool ProgramUnderTest::hasKeyboardFocus() const
{
    const QString focused = xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).output;
    return !focused.isEmpty() && windowIds(QStringLiteral(".*")).contains(focused);
}

void ProgramUnderTest::typeText(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

} // namespace orvo::e2e
