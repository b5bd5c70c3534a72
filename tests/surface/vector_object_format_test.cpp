#include "platform/surface/vector_object_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvo {
namespace {

VectorObject marker(int left, int top, std::string text)
{
    VectorObject o;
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
    o.fontHeight = -16;
    o.memoBorderColor = makeColor(0, 0, 128);
    o.softShadow = true;
    return o;
}

TEST(VectorObjectFormat, RoundTripKeepsEveryValue)
{
    VectorObject opaque = marker(-5, 7, "first line\r\nsecond \xE9 line\r\n");
    opaque.bitmap = Bitmap(2, 2, false);
    opaque.memoHasBitmap = false;
    VectorObject noPicture = marker(0, 0, "");
    noPicture.bitmap = Bitmap();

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
    const std::vector<Damage> damages = {
        {"magic", 0, {'X'}},
        {"version", 8, {2, 0}},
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
        std::memcpy(bytes.data() + d.offset, d.bytes.data(), d.bytes.size());
        try {
            readVectorObjects(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ObjectFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("annotation data is damaged"), std::string::npos) << e.what();
        }
    }
}

TEST(VectorObjectFormat, HugePictureSizeIsRefusedBeforeAllocating)
{
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "")});
    // The picture header is the last 9 bytes before the 24 pixel bytes of the 3 x 2 picture.
    const std::size_t pictureAt = bytes.size() - 24 - 9;
    const std::int32_t side = 29'999;
    std::memcpy(bytes.data() + pictureAt, &side, 4);
    std::memcpy(bytes.data() + pictureAt + 4, &side, 4);
    EXPECT_THROW(readVectorObjects(bytes), ObjectFormatError);
}

TEST(VectorObjectFormat, TrailingBytesAreRefused)
{
    auto bytes = writeVectorObjects(std::vector<VectorObject>{marker(1, 2, "x")});
    bytes.push_back(0);
    EXPECT_THROW(readVectorObjects(bytes), ObjectFormatError);
}

TEST(VectorObjectFormat, PictureWithoutAlphaComesBackOpaque)
{
    VectorObject o = marker(0, 0, "");
    o.bitmap = Bitmap(1, 1, false);
    auto bytes = writeVectorObjects(std::vector<VectorObject>{o});
    bytes[bytes.size() - 1] = 0; // the alpha byte of the only pixel
    const auto back = readVectorObjects(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].bitmap.hasAlpha());
    EXPECT_EQ(back[0].bitmap.pixel(0, 0).a, 255);
}

} // namespace
} // namespace orvo
