/*
 * Checks an on/off light in two ways: real mouse clicks on a shown form, for the order of toggle
 * and signal, and direct calls on an unshown light, for the choice of picture.
 */
#include "platform/widgets/check_led.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using orvo::CheckLed;

QImage solid(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(CheckLedTest, ClickTogglesBeforeTheEventAndCodeFiresNone)
{
    QWidget form;
    auto* led = new CheckLed(&form);
    led->setGeometry(0, 0, 25, 25);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 15000));

    std::vector<bool> seen;
    // Reads the value inside the signal: true then false proves that the toggle comes first.
    QObject::connect(led, &CheckLed::clicked, [&] { seen.push_back(led->value()); });
    QTest::mouseClick(led, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(led, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The value is false after two clicks, so this is a real change.
    led->setValue(true);
    EXPECT_TRUE(led->value());
    EXPECT_EQ(seen.size(), 2u) << "setting the value from code raises no click";
}

TEST(CheckLedTest, ShowsOnOffAndDisabledPictures)
{
    CheckLed led;
    const QImage on = solid(Qt::green), off = solid(Qt::red), disabled = solid(Qt::gray);
    led.setPictureOn(on);
    led.setPictureOff(off);
    led.setPictureDisabled(disabled);
    EXPECT_EQ(led.shownPicture(), off);
    led.setValue(true);
    EXPECT_EQ(led.shownPicture(), on);
    // The light is still on here, so the disabled picture takes precedence over the on picture.
    led.setEnabled(false);
    EXPECT_EQ(led.shownPicture(), disabled);
    led.click();
    EXPECT_TRUE(led.value()) << "a disabled LED does not toggle";
}

} // namespace
