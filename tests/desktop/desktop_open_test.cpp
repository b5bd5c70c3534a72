// Opening documents and web addresses goes through one launcher; only web pages are opened.
#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <QDir>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Checks what openDocument and openWebAddress hand to the current launcher, using one that records
// the addresses. A recorder takes over when it is constructed and gives way to the previous one
// when it is destroyed, so recorders have to nest. Input that is refused, such as an empty path or
// an address that is not a web page, returns false and never reaches the launcher.
TEST(DesktopOpen, DocumentsOpenAsAbsoluteFileAddresses)
{
    RecordingDesktopLauncher launcher;
    EXPECT_TRUE(openDocument(QStringLiteral("/opt/orvo/Help Divuvev.pdf")));
    EXPECT_TRUE(openDocument(QStringLiteral("relative.pdf")));
    EXPECT_FALSE(openDocument(QString()));
    ASSERT_EQ(launcher.opened().size(), 2u);
    EXPECT_EQ(launcher.opened()[0], QUrl::fromLocalFile(QStringLiteral("/opt/orvo/Help Divuvev.pdf")));
    EXPECT_EQ(launcher.opened()[1].toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("relative.pdf")));
}

TEST(DesktopOpen, OnlyWebPagesAreOpenedAsWebAddresses)
{
    RecordingDesktopLauncher launcher;
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"https://www.orvo-divuvev.example/", true},
                 {"http://www.orvo-divuvev.example/products", true},
                 {"HTTPS://www.orvo-divuvev.example/", true},
                 {"file:///usr/bin/xterm", false},
                 {"javascript:alert(1)", false},
                 {"", false}};
    // QUrl lowercases the scheme while parsing, so the HTTPS case counts as a web page like the
    // others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(openWebAddress(QUrl(QString::fromLatin1(c.address))), c.opened);
    }
    EXPECT_EQ(launcher.opened().size(), 3u);
}

TEST(DesktopOpen, TheLauncherIsRestoredAfterItsScope)
{
    RecordingDesktopLauncher outer;
    {
        RecordingDesktopLauncher inner;
        // The launcher now reports failure. The caller gets false, yet the address is still
        // recorded, which tells a failed opening from a refused one.
        inner.result = false;
        EXPECT_FALSE(openWebAddress(QUrl(QStringLiteral("https://a.example/"))));
        EXPECT_EQ(inner.opened().size(), 1u);
    }
    EXPECT_TRUE(openWebAddress(QUrl(QStringLiteral("https://b.example/"))));
    // Only the second address arrives here; the first went to the inner launcher.
    EXPECT_EQ(outer.opened().size(), 1u);
    EXPECT_EQ(&desktopLauncher(), &outer);
}

} // namespace
} // namespace orvo
