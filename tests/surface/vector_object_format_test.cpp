/*
 * Checks the byte format that stores annotation objects and an optional scale, by writing streams,
 * altering chosen bytes and reading them back. Intact streams have to return equal objects, while
 * truncated, damaged or overlong ones have to throw ObjectFormatError. Three versions are covered:
 * 1 holds Latin-1 text, 2 holds UTF-8 text and 3 adds a scale before the object count. Many tests
 * patch fixed offsets, so a change to the layout or to the sample object means recalculating them.
 */
#include "platform/surface/vector_object_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace orvo {
namespace {

// Builds the sample object for the tests below. The numbers differ from one another, so a reader
// that swaps two fields fails the equality check.
VectorObject marker(int left, int top, std::string text)
{
    VectorObject o;
    // Six pixels of four bytes make 24 bytes at the end of the stream;
    // HugePictureSizeIsRefusedBeforeAllocating counts back over them.
    o.bitmap = Bitmap(3, 2, true);
    o.bitmap.setPixel(1, 1, Rgba{10, 20, 30, 40});
    o.left = left;
    o.top = top;
    o.width = 17;
    o.height = 23;
    o.text = std::move(text);
    o.style = ObjectStyle::Selectable | ObjectStyle::Moveable | ObjectStyle::Visible | ObjectStyle::HideGrips;
    o.labelPosition = LabelPosition::ielEnd;
    o.fontName = "Tahoma";
    o.fontStyle = FontStyle::Bold | FontStyle::Italic;
    // A negative height shows that the sign survives the trip.
    o.fontHeight = -16;
    o.memoBorderColor = makeColor(0, 0, 128);
    o.softShadow = true;
    return o;
}

TEST(VectorObjectFormat, RoundTripKeepsEveryValue)
{
    VectorObject opaque = marker(-5, 7, "first line\r\nsecond \u00e9 line\r\n");
    opaque.bitmap = Bitmap(2, 2, false);
    opaque.memoHasBitmap = false;
    VectorObject noPicture = marker(0, 0, "");
    noPicture.bitmap = Bitmap();

    // The list covers no objects, one object, and a mix with an opaque picture, an empty text and
    // no picture, so optional parts are followed by further data as well as by the end.
    const std::vector<std::vector<VectorObject>> cases = {
        {},
        {marker(10, 20, "A")},
        {marker(1, 2, "one"), opaque, noPicture},
    };
    for (const auto& objects : cases) {
        SCOPED_TRACE(objects.size());
        const auto bytes = writeVectorObjects(objects);
        EXPECT_EQ(readVectorObjects(bytes), objects);
    }
}

TEST(VectorObjectFormat, EmptyStreamHoldsNoObjects)
{
    EXPECT_TRUE(readVectorObjects({}).empty());
}

TEST(VectorObjectFormat, EveryTruncationIsRefused)
{
    const auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "text"), marker(3, 4, "more")});
    // Starts at 1 because zero bytes are a valid empty list, and stops before the full size, which
    // is the intact stream.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(readVectorObjects(std::span(bytes.data(), n)), ObjectFormatError);
    }
}

TEST(VectorObjectFormat, DamagedFieldsAreRefusedWithAClearMessage)
{
    const auto good = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "text")});
    // Offsets into the stream: header 8 + 2, count at 10, the object from 14.
    struct Damage {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Multi-byte values are little-endian: the huge count is 0x7FFFFFFF and the negative width is
    // -1. Version 3 is a known version with a longer header, so that case is refused for its
    // contents: the low byte of the count, 1, is taken as the scale flag and the next eight bytes
    // as the scale.
    const std::vector<Damage> damages = {
        {"magic", 0, {'X'}},
        {"version", 8, {3, 0}},
        {"huge count", 10, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"count beyond the data", 10, {2, 0, 0, 0}},
        {"kind", 14, {7}},
        {"style", 15, {0, 0, 0, 0x80}},
        {"flag", 19, {2}},
        {"negative width", 33, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"label position", 41, {9}},
        {"font name length", 50, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        auto bytes = good;
        // Overwrites in place, so the length stays right and only the named field can cause the
        // refusal.
        std::memcpy(bytes.data() + d.offset, d.bytes.data(), d.bytes.size());
        // EXPECT_THROW would check only the type; catching the error here lets the test look at
        // its message too.
        try {
            readVectorObjects(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ObjectFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("annotation data is damaged"), std::string::npos) << e.what();
        }
    }
}

// The place of `text` in a stream (its bytes follow their u32 length).
std::size_t offsetOf(const std::vector<std::uint8_t>& bytes, const std::string& text)
{
    // The cast matters where char is signed: 0xE9 would be -23 there and would not equal the byte
    // 233.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end(),
                                [](std::uint8_t b, char c) { return b == std::uint8_t(c); });
    // This check does not stop the function. A missing text yields bytes.size(), which is why the
    // caller that compares with EXPECT_LT fails as well.
    EXPECT_NE(at, bytes.end()) << text;
    return std::size_t(at - bytes.begin());
}

TEST(VectorObjectFormat, NotesInAnyLanguageSurviveAsUtf8InVersion2)
{
    // Mixes UTF-8 sequences of two, three and four bytes, so a limit to one plane or to one code
    // page would show.
    VectorObject note = marker(3, 4, "\u0218tefan \u0141ukasz \u2014 \u00e9\r\n\u021bar\u0103 \U0001F9B7\r\n");
    note.fontName = "Tahoma \u00e9";
    const auto bytes = writeVectorObjects(std::vector<VectorObject>{note});
    EXPECT_EQ(vectorObjectStreamVersion(bytes), 2);
    EXPECT_EQ(bytes[8], 2) << "the version in the header";
    EXPECT_LT(offsetOf(bytes, note.text), bytes.size()) << "stored as UTF-8, byte for byte";
    EXPECT_EQ(readVectorObjects(bytes), std::vector<VectorObject>{note});
}

TEST(VectorObjectFormat, Version1TextIsReadAsLatin1)
{
    // A version-1 stream of the same layout: single-byte text and font name.
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(3, 4, "caf? na?ve")});
    bytes[8] = 1;
    // Each question mark holds the place of one byte, so swapping in a Latin-1 letter leaves the
    // stored lengths valid. As UTF-8 these bytes would be malformed.
    bytes[offsetOf(bytes, "caf?") + 3] = 0xE9;
    bytes[offsetOf(bytes, "na?ve") + 2] = 0xEF;
    bytes[offsetOf(bytes, "Tahoma") + 5] = 0xE1; // "Tahoma" -> "Tahom\xE1"
    const auto objects = readVectorObjects(bytes);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].text, "caf\u00e9 na\u00efve");
    EXPECT_EQ(objects[0].fontName, "Tahom\u00e1");
    EXPECT_EQ(vectorObjectStreamVersion(bytes), 1);

    // The text is now UTF-8 in memory, two bytes for each accented letter, so writing it as
    // version 1 again would misread it.
    const auto again = writeVectorObjects(objects);
    EXPECT_EQ(again[8], 2) << "written back as version 2";
    EXPECT_EQ(readVectorObjects(again), objects);
}

TEST(VectorObjectFormat, Version2TextThatIsNotUtf8IsRefused)
{
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(3, 4, "cafe")});
    // In UTF-8, 0xE9 opens a three-byte sequence, and here the text ends right after it. The same
    // byte under version 1 is a plain letter.
    bytes[offsetOf(bytes, "cafe") + 3] = 0xE9;
    try {
        readVectorObjects(bytes);
        ADD_FAILURE() << "accepted";
    } catch (const ObjectFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("the text is not UTF-8"), std::string::npos) << e.what();
    }
}

TEST(VectorObjectFormat, TextThatIsNotUtf8IsWrittenWithItsStrayBytesAsLatin1)
{
    struct Case {
        std::string given;
        std::string readBack;
    };
    // Only the bytes that form no valid sequence are converted, one character per byte; the euro
    // sign beside a stray 0xC3 stays as it is. The overlong pair would decode to a slash, the
    // surrogate to U+D800 and the last range case to U+110000, and UTF-8 allows none of these.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xE9", "caf\u00e9"},                                  // a single-byte text
        {"\u20ac ok \xC3", "\u20ac ok \u00c3"},                     // a sequence cut short
        {"\xC0\xAF", "\u00c0\u00af"},                              // an overlong form
        {"\xED\xA0\x80", "\u00ed\u00a0\u0080"},                   // a surrogate
        {"\xF4\x90\x80\x80", "\u00f4\u0090\u0080\u0080"},        // beyond U+10FFFF
        {"\x80 lone", "\u0080 lone"},                              // a lone continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readBack);
        // The reader refuses text that is not UTF-8, so getting an object back already shows that
        // the writer repaired it.
        const auto objects = readVectorObjects(writeVectorObjects(std::vector<VectorObject>{marker(0, 0, c.given)}));
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].text, c.readBack);
    }
}

TEST(VectorObjectFormat, BlocksOfOtherProgramsAreToldApartFromOurs)
{
    using Kind = AnnotationBlockKind;
    const auto ours = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "x")});
    auto damaged = ours;
    // Twenty bytes keep the whole header and cut into the first object, which starts at 14. The
    // block can no longer be read but still counts as ours, because the kind is told from the
    // header.
    damaged.resize(20);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"no bytes", {}, Kind::Empty},
        {"ours", ours, Kind::Orvo},
        {"ours, damaged", damaged, Kind::Orvo},
        {"another program's", {0x11, 0x22, 0x00, 0x7F, 7, 1, 2}, Kind::Foreign},
        {"shorter than our header", {'O', 'R', 'V', 'O'}, Kind::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyAnnotationBlock(c.bytes), c.kind);
    }
    // Index 3 is the foreign block in the list above, so the order of the cases matters here. A
    // block that is not ours has version 0.
    EXPECT_EQ(vectorObjectStreamVersion(cases[3].bytes), 0);
}

TEST(VectorObjectFormat, HugePictureSizeIsRefusedBeforeAllocating)
{
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "")});
    // The picture header is the last 9 bytes before the 24 pixel bytes of the 3 x 2 picture.
    const std::size_t pictureAt = bytes.size() - 24 - 9;
    // A square of this side would need 29,999 x 29,999 x 4 bytes, about 3.6 GB, while the stream
    // holds 24. A failed allocation would throw another type and fail the test.
    const std::int32_t side = 29'999;
    std::memcpy(bytes.data() + pictureAt, &side, 4);
    std::memcpy(bytes.data() + pictureAt + 4, &side, 4);
    EXPECT_THROW(readVectorObjects(bytes), ObjectFormatError);
}

TEST(VectorObjectFormat, TrailingBytesAreRefused)
{
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "x")});
    // The object count is already satisfied, so the reader has to notice that it has not used up
    // the input.
    bytes.push_back(0);
    EXPECT_THROW(readVectorObjects(bytes), ObjectFormatError);
}

TEST(VectorObjectFormat, PictureWithoutAlphaComesBackOpaque)
{
    VectorObject o = marker(0, 0, "");
    o.bitmap = Bitmap(1, 1, false);
    auto bytes = writeVectorObjects(std::vector<VectorObject>{o});
    // Four bytes are stored per pixel even without alpha, so the stream can carry a value that
    // contradicts the picture. Reading must set it to 255.
    bytes[bytes.size() - 1] = 0; // the alpha byte of the only pixel
    const auto back = readVectorObjects(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].bitmap.hasAlpha());
    EXPECT_EQ(back[0].bitmap.pixel(0, 0).a, 255);
}

} // namespace
} // namespace orvo

namespace orvo {
namespace {

// Gives the eight bytes of a double, lowest first, by shifting, so the result does not depend on
// the machine's byte order. 1.0 is 0x3FF0000000000000 and gives six zeros, then 0xF0 and 0x3F.
std::vector<std::uint8_t> littleDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    std::vector<std::uint8_t> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(bits >> (8 * i)));
    return out;
}

} // namespace

TEST(VectorObjectFormat, TheScaleTravelsInVersion3)
{
    // 0.1 has no exact binary form, so the equality below holds only if the scale is stored bit
    // for bit and not rounded through text.
    const std::vector<AnnotationContent> cases = {
        {{}, 0.1},                                      // measured, no markers
        {{marker(1, 2, "one"), marker(3, 4, "two")}, 0.0625},
        {{marker(1, 2, "one")}, 1e-6},
    };
    for (const AnnotationContent& content : cases) {
        const auto bytes = writeAnnotationContent(content);
        EXPECT_EQ(vectorObjectStreamVersion(bytes), 3);
        EXPECT_EQ(readAnnotationContent(bytes), content);
        EXPECT_EQ(readVectorObjects(bytes), content.objects) << "the objects alone, as before";
    }
    // The header: magic, version 3, the flag, the double, then the object count.
    const auto bytes = writeAnnotationContent({{}, 0.1});
    std::vector<std::uint8_t> expected(std::begin(kAnnotationBlockMagic), std::end(kAnnotationBlockMagic));
    // Version 3 as two bytes, low one first, then the flag 1 for a scale that is present. With the
    // eight bytes of the double and four of the count the stream is 23 bytes long.
    for (std::uint8_t b : {3, 0, 1})
        expected.push_back(b);
    const auto scale = littleDouble(0.1);
    expected.insert(expected.end(), scale.begin(), scale.end());
    for (std::uint8_t b : {0, 0, 0, 0})
        expected.push_back(b);
    EXPECT_EQ(bytes, expected);
}

TEST(VectorObjectFormat, WithoutAScaleTheStreamStaysVersion2)
{
    const std::vector<VectorObject> objects{marker(1, 2, "text")};
    // The list type is spelled out because nullopt and doubles in one brace list have no common
    // type to deduce.
    for (const std::optional<double> unusable : std::initializer_list<std::optional<double>>{
             std::nullopt, 0.0, -0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const auto bytes = writeAnnotationContent({objects, unusable});
        EXPECT_EQ(vectorObjectStreamVersion(bytes), 2);
        EXPECT_EQ(bytes, writeVectorObjects(objects)) << "byte for byte what was written before scales existed";
        const AnnotationContent back = readAnnotationContent(bytes);
        EXPECT_FALSE(back.mmPerPixel);
        EXPECT_EQ(back.objects, objects);
    }
}

TEST(VectorObjectFormat, OlderVersionsReadWithNoScale)
{
    auto v2 = writeVectorObjects(std::vector<VectorObject>{marker(3, 4, "caf\xe9")}); // stray byte: written as Latin-1 é
    auto v1 = v2;
    v1[8] = 1; // the same bytes claimed as version 1 read as Latin-1 text
    for (const auto& bytes : {v2, v1}) {
        const AnnotationContent content = readAnnotationContent(bytes);
        EXPECT_FALSE(content.mmPerPixel);
        ASSERT_EQ(content.objects.size(), 1u);
        // The text is left out of the comparison on purpose: the stored C3 A9 is one letter in
        // version 2 but two Latin-1 characters in version 1.
        EXPECT_EQ(content.objects[0].left, 3);
    }
    // A version-3 stream whose flag says "no scale" reads too.
    auto v3 = writeAnnotationContent({{marker(3, 4, "x")}, 0.5});
    // Removes the eight scale bytes at 11 to 18. The flag at 10 lies before them, so its offset
    // still holds, and with 0 there the count follows directly.
    v3.erase(v3.begin() + 11, v3.begin() + 19);
    v3[10] = 0;
    EXPECT_FALSE(readAnnotationContent(v3).mmPerPixel);
    EXPECT_EQ(readAnnotationContent(v3).objects.size(), 1u);
}

TEST(VectorObjectFormat, ADamagedScaleIsRefused)
{
    const auto good = writeAnnotationContent({{marker(1, 2, "x")}, 0.1});
    for (std::size_t n = 1; n < good.size(); ++n)
        EXPECT_THROW(readAnnotationContent(std::span(good.data(), n)), ObjectFormatError) << n;

    auto badFlag = good;
    badFlag[10] = 2;
    EXPECT_THROW(readAnnotationContent(badFlag), ObjectFormatError);
    // The writer drops such scales and falls back to version 2, so they can get into a version 3
    // stream only by patching.
    for (double bad : {0.0, -0.1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        auto bytes = good;
        const auto scale = littleDouble(bad);
        std::copy(scale.begin(), scale.end(), bytes.begin() + 11);
        try {
            readAnnotationContent(bytes);
            ADD_FAILURE() << bad << " was read";
        } catch (const ObjectFormatError& e) {
            // The message shows that the scale check itself refused the stream and not a later
            // field.
            EXPECT_NE(std::string(e.what()).find("bad scale"), std::string::npos) << e.what();
        }
    }
    auto future = good;
    future[8] = 4;
    EXPECT_THROW(readAnnotationContent(future), ObjectFormatError) << "a version we do not know";
}

} // namespace orvo
