// Errors escaping an event handler reach the application's one error box; an abort stays silent.
#include "app/orvo_application.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "image/errors.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Mouse clicks on a widget whose handler throws send each fault through Qt's event delivery to the
// application object, while scripted dialogs record the messages. Main creates that application
// before running the tests, because widgets cannot exist without it.
class Throwing : public QWidget {
public:
    std::function<void()> onPress;

protected:
    // Catches nothing, so the exception leaves through event dispatch. Set onPress before
    // clicking: an empty std::function throws std::bad_function_call instead.
    void mousePressEvent(QMouseEvent*) override { onPress(); }
};

TEST(ErrorBox, AnErrorFromAHandlerIsShownOnceAndTheProgramGoesOn)
{
    const struct {
        const char* name;
        std::function<void()> fault;
        // Expected texts in order; an empty list means no message may appear.
        QStringList shown;
    } cases[] = {
        {"program error", [] { throw orvo::EOrvoError("The file x.cnt has an incorrect format !"); },
         {QStringLiteral("The file x.cnt has an incorrect format !")}},
        {"picture error", [] { throw orvo::ImageError("Not a PNG file"); }, {QStringLiteral("Not a PNG file")}},
        {"other exception", [] { throw std::runtime_error("disk full"); }, {QStringLiteral("disk full")}},
        {"silent abort", [] { throw orvo::EAbort(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the counts below start from zero.
        orvo::ScriptedUserDialogs dialogs;
        Throwing widget;
        widget.onPress = c.fault;
        widget.resize(50, 50);
        widget.show();
        QTest::mouseClick(&widget, Qt::LeftButton);
        EXPECT_EQ(dialogs.messageTexts(), c.shown);
        for (const auto& asked : dialogs.asked()) {
            EXPECT_EQ(asked.message.kind, orvo::MessageKind::Error);
            EXPECT_EQ(asked.message.caption, QStringLiteral("Orvo Divuvev"));
        }
        // The same fault again: one message becomes two, and the abort's none stays 2 * 0 = 0.
        QTest::mouseClick(&widget, Qt::LeftButton);
        EXPECT_EQ(dialogs.messageTexts().size(), 2 * c.shown.size()) << "the program still handles events";
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TOrvoApplication app(argc, argv);
    // The test compares each error's caption with this text, so change both together.
    QApplication::setApplicationName(QStringLiteral("Orvo Divuvev"));
    return RUN_ALL_TESTS();
}
