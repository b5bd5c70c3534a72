// The one guard around event handlers: one box per error, in the same words whoever raised it,
// nothing for a silent abort.
#include "platform/desktop/event_guard.h"

#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

namespace orvo {
namespace {

// Runs handlers that end normally or throw through runGuarded, and compares the return value and
// the message boxes with a table. The result is true only when the handler ends without throwing.
// A thrown value that carries no text is still caught and gets a fixed message, while EAbort ends
// the handler without a box.
TEST(EventGuard, EachFaultIsShownOnceOrNotAtAll)
{
    QCoreApplication::setApplicationName(QStringLiteral("Orvo Divuvev"));
    const struct {
        const char* name;
        std::function<void()> handler;
        bool ends;
        QStringList shown;
    } cases[] = {
        {"no fault", [] {}, true, {}},
        {"program error", [] { throw EOrvoError("The file x.cnt has an incorrect format !"); }, false,
         {QStringLiteral("The file x.cnt has an incorrect format !")}},
        {"picture error", [] { throw ImageError("Not a PNG file"); }, false, {QStringLiteral("Not a PNG file")}},
        {"other exception", [] { throw std::runtime_error("disk full"); }, false, {QStringLiteral("disk full")}},
        {"not an exception", [] { throw 42; }, false, {QStringLiteral("Unknown error")}},
        {"silent abort", [] { throw EAbort(); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so boxes from an earlier case cannot count towards this
        // one.
        ScriptedUserDialogs dialogs;
        EXPECT_EQ(runGuarded(nullptr, c.handler), c.ends);
        EXPECT_EQ(dialogs.messageTexts(), c.shown);
        // Cases without a box skip this loop; the comparison above has already fixed how many
        // there are.
        for (const auto& asked : dialogs.asked()) {
            EXPECT_EQ(asked.message.kind, MessageKind::Error);
            EXPECT_EQ(asked.message.caption, QStringLiteral("Orvo Divuvev"));
        }
    }
}

} // namespace
} // namespace orvo
