#pragma once
// The real program seen from outside, as the whole-program tests need it: helper programs run to
// the end, this build installed the way a user installs it, and one running program with a home
// of its own whose windows are found by title and whose keys are typed through the X server.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace orvo::e2e {

// The titles the program's windows are found by.
inline const QString kMainWindowTitle = QStringLiteral("Orvo Divuvev ver 1.0b");
inline const QString kToolBarTitle = QStringLiteral("Orvo Divuvev");
inline const QString kSaveDialogTitle = QStringLiteral("Save Orvo Divuvev Project");

struct Outcome {
    int exitCode = -1; // -1: did not start, crashed or timed out
    QString output;    // standard output, and standard error with it unless they are kept apart
    QString errors;    // standard error, when kept apart
};

// Runs a program to its end (at most `timeoutMs`).
Outcome run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000,
            QProcess::ProcessChannelMode channels = QProcess::MergedChannels);

// `cmake --install` of this build into `prefix`: what went wrong, or nothing.
std::optional<QString> installBuild(const QString& prefix);

// The executables as this build makes them (not installed).
QString builtProgram();
QString builtProjectTool();

// The geometry of an X window, as xwininfo reports it; nothing when there is no such window or
// the id is not a window number.
std::optional<QRect> windowGeometry(const QString& windowId);

// Gives the window with this X id the keyboard focus and presses these keys (xdotool key names,
// such as "ctrl+s") once the focus has stayed on it, as a user types them.
void pressKeysInWindow(const QString& windowId, const QString& keys);

class ProgramUnderTest {
public:
    explicit ProgramUnderTest(QString executable = builtProgram());
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    const QString& executable() const { return m_executable; }
    // The home folder the program runs with, its desktop and its data folder.
    QString home() const { return m_home.path(); }
    QString desktop() const;
    QString dataFolder() const;

    // Starts the program with its home, xcb and these arguments; false when it did not start.
    bool start(const QStringList& arguments = {});
    // Terminates it (killed when it does not end), if it still runs.
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the program to end by itself.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

    // The visible windows of the program with exactly this title.
    QStringList windowIds(const QString& title) const;
    // The first of them, or empty.
    QString windowId(const QString& title) const;
    // Its geometry, when it is there.
    std::optional<QRect> window(const QString& title) const;
    // Waits until the window is there; its geometry, or nothing after the timeout.
    std::optional<QRect> waitForWindow(const QString& title, int timeoutMs);
    // Waits until no visible window of the program has this title.
    bool waitForNoWindow(const QString& title, int timeoutMs);

    // Gives the window the keyboard focus and presses these keys (xdotool key names, such as
    // "ctrl+s"), as a user types them.
    void pressKeys(const QString& title, const QString& keys);
    // Types text into the window that has the focus.
    static void typeText(const QString& text);
    // Presses keys into whichever window has the keyboard focus, as a user's typing goes: no
    // window is given the focus first.
    static void typeKeys(const QString& keys);
    // Whether the X keyboard focus is on a window of the program.
    bool hasKeyboardFocus() const;

private:
    QString m_executable;
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace orvo::e2e
