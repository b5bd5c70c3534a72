// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Q click their buttons, from the window and from a widget
// inside it, and a disabled button ignores its key.
#include "toolbar/project_commands_shortcuts.h"

#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/skin_button.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orvo {
namespace {

// Presses Ctrl keys in a small window and counts the clicks that reach the four project buttons.
// The buttons sit in a holder outside that window, so a key reaches them through the getter given
// to InstallProjectShortcuts, and each click adds one to a map entry under the button's name. The
// window must be active before keys are sent, which the constructor waits for. One test does
// without this struct, to install the shortcuts while the button pointers are still null.
struct ShortcutWindow {
    QWidget window;
    QWidget buttonHolder;
    SkinButton* btnNew = new SkinButton(&buttonHolder);
    SkinButton* btnLoad = new SkinButton(&buttonHolder);
    SkinButton* btnSave = new SkinButton(&buttonHolder);
    SkinButton* btnClose = new SkinButton(&buttonHolder);
    QLineEdit* edit = new QLineEdit(&window);
    std::map<std::string, int> clicks;

    ShortcutWindow()
    {
        for (auto [button, name] : {std::pair{btnNew, "new"}, std::pair{btnLoad, "load"}, std::pair{btnSave, "save"},
                                    std::pair{btnClose, "close"}})
            QObject::connect(button, &SkinButton::clicked, [this, n = std::string(name)] { ++clicks[n]; });
        InstallProjectShortcuts(&window, [this] { return ProjectCommandButtons{btnNew, btnLoad, btnSave, btnClose}; });
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        // EXPECT and not ASSERT: gtest's fatal assertions return a void expression, which a
        // constructor may not do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, orvo::testing::kPatientWaitMs));
    }
};

TEST(ProjectShortcuts, EachKeyClicksItsButtonFromTheWindowAndFromAWidgetInIt)
{
    ShortcutWindow w;
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(w.clicks, (std::map<std::string, int>{{"new", 1}, {"load", 1}, {"save", 1}, {"close", 1}}));
    QTest::keyClick(w.edit, Qt::Key_S);
    EXPECT_EQ(w.edit->text(), QStringLiteral("s")) << "without Ctrl the key is text";
    // Still the one click from Ctrl+S above; the plain S added none.
    EXPECT_EQ(w.clicks["save"], 1);
}

TEST(ProjectShortcuts, KeysInstalledBeforeTheirButtonsExistFindThemAtThePress)
{
    QWidget window;
    ProjectCommandButtons buttons;
    // Captured by reference, so the pointer stored in buttons later is what the second press
    // finds.
    InstallProjectShortcuts(&window, [&] { return buttons; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, orvo::testing::kPatientWaitMs));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier); // no button yet: nothing happens
    // Declared after window and so destroyed first; it leaves its parent before the window would
    // delete its children.
    SkinButton save(&window);
    int clicks = 0;
    QObject::connect(&save, &SkinButton::clicked, [&] { ++clicks; });
    buttons.btnSave = &save;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
}

TEST(ProjectShortcuts, ADisabledButtonIgnoresItsKey)
{
    ShortcutWindow w;
    w.btnSave->setEnabled(false);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.clicks["save"], 0);
    // The same button and key as before: the zero above came from the disabled state alone.
    w.btnSave->setEnabled(true);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.clicks["save"], 1);
}

} // namespace
} // namespace orvo
