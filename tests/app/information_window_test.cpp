// The information window: four click areas open web pages, a release elsewhere closes it.
#include "app/information_window.h"
#include "desktop/gui_fixtures.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"
#include "platform/desktop/testing/x11_session.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace xt = orvo::testing;

// Opens a real TfmInformation dialog on the X server, sends it mouse events at screen positions
// and checks which addresses reach the launcher and whether the dialog finishes. The fixture gives
// each dialog test its own picture, two example addresses and a launcher that records what it is
// asked to open. Waiting for exposure comes before the clicks, since a click sent earlier could
// miss the window. The last test needs no window and looks only at the loaded picture.
constexpr QSize kInfoSize(600, 409);

// The two addresses differ, so a click area wired to the wrong one is noticed.
const InformationAddresses kAddresses{QUrl(QStringLiteral("https://general.example/")),
                                      QUrl(QStringLiteral("https://general.example/products"))};

class InformationWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = orvo::test::cornerCutPicture(kInfoSize, 16, QColor(240, 240, 250));
        info = std::make_unique<TfmInformation>(picture, kAddresses, nullptr);
        info->open(); // modal, without blocking the test
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test clicks at a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get(), xt::kPatientWaitMs));
        ASSERT_TRUE(xt::syncWithServer()) << "the X server did not answer";
    }
    QPoint screenPoint(QPoint inWindow) const { return info->mapToGlobal(inWindow); }

    orvo::RecordingDesktopLauncher launcher;
    QImage picture;
    std::unique_ptr<TfmInformation> info;
};

TEST_F(InformationWindow, HasThePicturesSizeCentredAndTopmost)
{
    EXPECT_EQ(info->size(), kInfoSize);
    EXPECT_EQ(info->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(info->isModal());
}

TEST_F(InformationWindow, EachClickAreaOpensItsAddressAndLeavesTheWindowOpen)
{
    QSignalSpy finished(info.get(), &QDialog::finished);
    const struct {
        const char* area;
        QRect bounds;
        QUrl address;
    } cases[] = {
        {"brellAddr", QRect(269, 310, 113, 19), kAddresses.products},
        {"orvoAddr", QRect(0, 52, 369, 141), kAddresses.general},
        {"brellWeb", QRect(46, 310, 182, 19), kAddresses.general},
        {"orvoWeb", QRect(424, 310, 145, 19), kAddresses.general},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        auto* area = info->findChild<TInfoClickArea*>(QString::fromLatin1(c.area));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->geometry(), c.bounds);
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(area->toolTip().isEmpty());

        // A successful click leaves the window minimised, so each later area needs it restored
        // before its centre can be clicked.
        if (info->isMinimized())
            info->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get(), xt::kPatientWaitMs));
        const std::size_t before = launcher.opened().size();
        // For brellAddr the centre is (325, 319): x runs from 269 to 381 and y from 310 to 328.
        xt::clickAt(screenPoint(c.bounds.center()));
        ASSERT_EQ(launcher.opened().size(), before + 1);
        EXPECT_EQ(launcher.opened().back(), c.address);
        EXPECT_TRUE(info->isMinimized()) << "the program steps aside for the browser";
    }
    EXPECT_EQ(finished.count(), 0) << "a link leaves the window open";
    EXPECT_EQ(info->findChild<TInfoClickArea*>(QStringLiteral("orvoAddr"))->toolTip(),
              QStringLiteral("Official Orvo Web Site"));
}

TEST_F(InformationWindow, AReleaseAnywhereElseOnThePictureClosesIt)
{
    QSignalSpy finished(info.get(), &QDialog::finished);
    // This point is outside all four areas: orvoAddr ends at (368, 192) and the row of links
    // starts at y 310.
    xt::clickAt(screenPoint(QPoint(500, 250)));
    ASSERT_TRUE(xt::waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(info->result(), QDialog::Accepted);
    EXPECT_TRUE(launcher.opened().empty());
}

TEST_F(InformationWindow, PressOnALinkAndReleaseElsewhereOpensNothing)
{
    QSignalSpy finished(info.get(), &QDialog::finished);
    // The press lands inside brellAddr. Qt keeps sending mouse events to the widget that took the
    // press, so the release at (500, 250) does not count as a click on the picture, which would
    // close the dialog.
    xt::pressMouseAt(screenPoint(QPoint(300, 318)));
    xt::releaseMouseAt(screenPoint(QPoint(500, 250)));
    EXPECT_TRUE(launcher.opened().empty());
    EXPECT_EQ(finished.count(), 0);
}

TEST(InformationPicture, TheBuiltInPictureHasItsSize)
{
    const QImage picture = loadInformationPicture();
    EXPECT_EQ(picture.size(), kInfoSize);
    EXPECT_TRUE(picture.hasAlphaChannel());
}

} // namespace
