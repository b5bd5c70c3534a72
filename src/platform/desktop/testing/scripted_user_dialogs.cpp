/*
 * Stands in for the user in tests: each request is recorded, then answered from the front of the
 * queue for its kind, without showing a dialog. Missing or unfitting answers are reported as
 * non-fatal test failures, so the calling code still gets a result and runs on. The launcher
 * records URLs in the same way and returns a preset result.
 */
#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <gtest/gtest.h>

namespace orvo {

ScriptedUserDialogs::ScriptedUserDialogs() : m_install(*this) {}

ScriptedUserDialogs::~ScriptedUserDialogs()
{
    EXPECT_EQ(unusedAnswers(), 0u) << "answers were queued for dialogs that never came";
}

DialogButton ScriptedUserDialogs::message(const MessageRequest& request)
{
    Asked asked{Asked::Kind::Message, request, {}, {}};
    // Recorded before the early return, so boxes with only OK and unexpected questions also appear
    // in asked().
    m_asked.push_back(asked);
    // A box with only OK has nothing to decide: it takes no queued answer.
    if (request.buttons == DialogButtons(DialogButton::Ok) || !request.buttons)
        return DialogButton::Ok;
    if (!m_buttons.empty()) {
        const DialogButton button = m_buttons.front();
        m_buttons.pop_front();
        EXPECT_TRUE(request.buttons & button) << "queued answer is not a button of \"" << request.text.toStdString() << '"';
        return button;
    }
    ADD_FAILURE() << "unexpected question: \"" << request.text.toStdString() << '"';
    return request.buttons & DialogButton::Cancel ? DialogButton::Cancel : DialogButton::No;
}

std::optional<QString> ScriptedUserDialogs::chooseFile(const FileRequest& request)
{
    m_asked.push_back(Asked{Asked::Kind::File, {}, request, {}});
    // Runs at once, before the queue is looked at, so the callback can still queue the answer for
    // this very dialog.
    if (request.onShow)
        request.onShow();
    if (m_files.empty()) {
        ADD_FAILURE() << "unexpected file dialog: \"" << request.title.toStdString() << '"';
        return std::nullopt;
    }
    // An empty optional in the queue is a scripted cancel, unlike an empty queue, which is a
    // failure.
    std::optional<QString> answer = m_files.front();
    m_files.pop_front();
    return answer;
}

std::optional<double> ScriptedUserDialogs::askNumber(const NumberRequest& request)
{
    m_asked.push_back(Asked{Asked::Kind::Number, {}, {}, request});
    if (m_numbers.empty()) {
        ADD_FAILURE() << "unexpected number request: \"" << request.label.toStdString() << '"';
        return std::nullopt;
    }
    const std::optional<double> answer = m_numbers.front();
    m_numbers.pop_front();
    // A scripted cancel carries no number to check. Both limits are themselves accepted: with 1 to
    // 10, 10 passes and 11 fails.
    if (answer) {
        EXPECT_TRUE(*answer >= request.minimum && *answer <= request.maximum)
            << "queued number " << *answer << " is outside what \"" << request.label.toStdString() << "\" accepts";
    }
    return answer;
}

QStringList ScriptedUserDialogs::messageTexts() const
{
    QStringList texts;
    for (const Asked& asked : m_asked)
        if (asked.kind == Asked::Kind::Message)
            texts << asked.message.text;
    return texts;
}

// Drops unused answers along with the record, so the destructor no longer reports those.
void ScriptedUserDialogs::clear()
{
    m_asked.clear();
    m_buttons.clear();
    m_files.clear();
    m_numbers.clear();
}

RecordingDesktopLauncher::RecordingDesktopLauncher() : m_install(*this) {}

bool RecordingDesktopLauncher::open(const QUrl& url)
{
    m_opened.push_back(url);
    return result;
}

} // namespace orvo
