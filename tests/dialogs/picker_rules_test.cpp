// The pickers' decisions that need no window.
#include "dialogs/enter_adnotation_text.h"
#include "dialogs/select_color_design.h"
#include "dialogs/tooth_selection_tint.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

// "btntooth" has eight letters, so "btntooth15" leaves "15". Unlike the LED names' rule, a name
// without a usable number gives 0, not an empty optional.
TEST(ToothPickerRules, ToothNumberIsTheNameFromItsNinthCharacter)
{
    const struct {
        const char* name;
        int tooth;
    } cases[] = {{"btntooth15", 15}, {"btnTooth11", 11}, {"btntooth35", 35}, {"btntooth", 0}, {"btntoothx", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToothNumberOfButton(QString::fromLatin1(c.name)), c.tooth);
    }
}

// The limit is 128 and must hold for red, green and blue together: (128, 128, 128) is coloured,
// while (129, 0, 0) stays as it is because one channel is above it. Alpha plays no part in the
// choice and is kept, even at 0.
TEST(ToothPickerRules, TintColoursExactlyThePixelsDarkInAllThreeChannels)
{
    const struct {
        QRgb given;
        QRgb tinted; // with red, TColor 0x0000FF
    } cases[] = {
        {qRgba(0, 0, 0, 255), qRgba(255, 0, 0, 255)},
        {qRgba(128, 128, 128, 255), qRgba(255, 0, 0, 255)},
        {qRgba(128, 128, 128, 90), qRgba(255, 0, 0, 90)}, // its alpha stays
        {qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 0)},
        {qRgba(129, 0, 0, 255), qRgba(129, 0, 0, 255)},
        {qRgba(0, 129, 0, 255), qRgba(0, 129, 0, 255)},
        {qRgba(0, 0, 129, 255), qRgba(0, 0, 129, 255)},
        {qRgba(250, 250, 250, 255), qRgba(250, 250, 250, 255)},
    };
    QImage picture(int(std::size(cases)), 1, QImage::Format_ARGB32);
    // One pixel for each case, so column i of the result is compared with case i.
    for (int i = 0; i < picture.width(); ++i)
        picture.setPixel(i, 0, cases[i].given);
    // TColor keeps red in its lowest byte, the reverse of QRgb, so 0x0000FF has to come out as
    // qRgba(255, 0, 0, ...).
    const QImage red = TintedPicture(picture, 0x0000FF);
    ASSERT_EQ(red.size(), picture.size());
    for (int i = 0; i < picture.width(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(red.pixel(i, 0), cases[i].tinted);
    }
    EXPECT_EQ(TintedPicture(picture, 0x00FF00).pixel(0, 0), qRgba(0, 255, 0, 255)) << "green, TColor 0x00FF00";
}

TEST(ColorPickerRules, TheColourTableIsTColorByHelpContext)
{
    // The position in the table is the key, so the order counts as much as the values. Read as
    // TColor they are black, blue, red, yellow, green and cyan.
    EXPECT_EQ(kSelectColorTable, (std::array<Color, 6>{0x000000, 0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00}));
}

TEST(AnnotationWindowRules, PlaceIsCentredOnTheMarkersLeftAndAboveIt)
{
    // With this size the left edge is the marker's x less 105, as 211 / 2 drops the half, and the
    // top is its y less 107, but at least 0. Marker (100, 500) gives (-5, 393). Only the top is
    // held at the edge.
    const QSize window(211, 107);
    const struct {
        QPoint marker;
        QPoint place;
    } cases[] = {
        {{100, 500}, {-5, 393}}, // 100 - 211 div 2: it may stand out on the left
        {{600, 20}, {495, 0}},   // near the top edge: at the top
        {{600, 107}, {495, 0}},  // exactly its height down: 0 is not greater than 0
        {{600, 108}, {495, 1}},
        {{0, 0}, {-105, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker.x() << "," << c.marker.y());
        EXPECT_EQ(AnnotationWindowPlace(c.marker, window), c.place);
    }
}

// Every line, the last one too, ends with "\r\n" in the stored text. So "one\r\n\r\n" is two
// lines, the second empty, and no lines at all give an empty text.
TEST(AnnotationWindowRules, TextAndLinesGoBothWays)
{
    const struct {
        std::string text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one\r\n", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\n", {"one", ""}},
        {"\u0218tefan \u0141ukasz \u2014 \u00e9\r\n", {QString::fromUtf8("\u0218tefan \u0141ukasz \u2014 \u00e9")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnnotationLines(c.text), c.lines);
        EXPECT_EQ(AnnotationText(c.lines), c.text);
    }
    // These two are read in one direction only: writing them back would end each line with "\r\n"
    // and not return the same text.
    EXPECT_EQ(AnnotationLines("without the last break"), QStringList{"without the last break"});
    EXPECT_EQ(AnnotationLines("bare\rreturns\n"), (QStringList{"bare", "returns"}));
}

// A final "\n" closes its line and opens no further one, so "a\nb" and "a\nb\n" read alike. "\n"
// alone is still one empty line, unlike the empty text, which has none.
TEST(AnnotationWindowRules, TheTextBoxsLastBreakStartsNoLine)
{
    EXPECT_EQ(LinesOfPlainText(""), QStringList{});
    EXPECT_EQ(LinesOfPlainText("a\nb"), (QStringList{"a", "b"}));
    EXPECT_EQ(LinesOfPlainText("a\nb\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(LinesOfPlainText("\n"), QStringList{""});
}

} // namespace
} // namespace orvo
