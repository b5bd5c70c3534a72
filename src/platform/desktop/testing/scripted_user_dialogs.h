#pragma once
// Test doubles for the desktop seams, usable by the tests of every part of the program.
//
// ScriptedUserDialogs records every message box, question and file dialog and answers from
// queues filled by the test. A box with only an OK button takes no queued answer. A question or a
// file dialog or number request with nothing queued is a test failure (reported through GoogleTest), answered
// Cancel (or No) and "cancelled".
//
// RecordingDesktopLauncher records what would have been opened with the desktop's programs.
#include "platform/desktop/desktop_open.h"
#include "platform/desktop/user_dialogs.h"

#include <QStringList>
#include <QUrl>

#include <deque>
#include <optional>
#include <vector>

namespace orvo {

class ScriptedUserDialogs : public UserDialogs {
public:
    struct Asked {
        enum class Kind { Message, File, Number };
        Kind kind;
        MessageRequest message; // when kind == Message
        FileRequest file;       // when kind == File
        NumberRequest number;   // when kind == Number
    };

    // Installs itself for its lifetime.
    ScriptedUserDialogs();
    ~ScriptedUserDialogs() override;

    void answer(DialogButton button) { m_buttons.push_back(button); }
    void answerFile(const QString& path) { m_files.emplace_back(path); }
    void cancelFile() { m_files.emplace_back(std::nullopt); }
    // A number request takes the next of these; an answer outside its limits is a test failure.
    void answerNumber(double value) { m_numbers.emplace_back(value); }
    void cancelNumber() { m_numbers.emplace_back(std::nullopt); }

    DialogButton message(const MessageRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    std::optional<double> askNumber(const NumberRequest& request) override;

    const std::vector<Asked>& asked() const { return m_asked; }
    // The texts of every message and question, in order.
    QStringList messageTexts() const;
    // Answers queued but never used.
    std::size_t unusedAnswers() const { return m_buttons.size() + m_files.size() + m_numbers.size(); }
    void clear();

private:
    std::vector<Asked> m_asked;
    std::deque<DialogButton> m_buttons;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<double>> m_numbers;
    ScopedUserDialogs m_install;
};

class RecordingDesktopLauncher : public DesktopLauncher {
public:
    // Installs itself for its lifetime.
    RecordingDesktopLauncher();
    ~RecordingDesktopLauncher() override = default;
    bool open(const QUrl& url) override;

    const std::vector<QUrl>& opened() const { return m_opened; }
    bool result = true; // what open() answers

private:
    std::vector<QUrl> m_opened;
    ScopedDesktopLauncher m_install;
};

} // namespace orvo
