#include "platform/surface/vector_object_format.h"

#include <cstring>
#include <string>

namespace orvo {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'O', 'V', 'O', 'B', 'J'};
constexpr std::uint16_t kVersion = 1;

class ByteWriter {
public:
    void raw(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void u8(std::uint8_t v) { m_bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void i32(std::int32_t v) { little(std::uint32_t(v), 4); }
    void string(const std::string& s)
    {
        u32(std::uint32_t(s.size()));
        raw(s.data(), s.size());
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    void little(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    std::vector<std::uint8_t> m_bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size() - m_pos; }
    const std::uint8_t* take(std::size_t n, const char* what)
    {
        if (n > left())
            fail(std::string("the stream ends inside ") + what);
        const std::uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    std::uint8_t u8(const char* what) { return *take(1, what); }
    std::uint32_t u32(const char* what)
    {
        const std::uint8_t* p = take(4, what);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::uint16_t u16(const char* what)
    {
        const std::uint8_t* p = take(2, what);
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::int32_t i32(const char* what) { return std::int32_t(u32(what)); }
    bool boolean(const char* what)
    {
        const std::uint8_t v = u8(what);
        if (v > 1)
            fail(std::string("bad flag value for ") + what);
        return v == 1;
    }
    std::string string(const char* what, std::uint32_t limit)
    {
        const std::uint32_t n = u32(what);
        if (n > limit)
            fail(std::string(what) + " too long");
        const std::uint8_t* p = take(n, what);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    [[noreturn]] static void fail(const std::string& why)
    {
        throw ObjectFormatError("The annotation data is damaged: " + why + ".");
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

void writePicture(ByteWriter& out, const Bitmap& picture)
{
    out.i32(picture.width());
    out.i32(picture.height());
    out.u8(picture.hasAlpha() ? 1 : 0);
    if (!picture.isEmpty())
        out.raw(picture.constBits(), picture.byteCount());
}

Bitmap readPicture(ByteReader& in)
{
    const std::int32_t w = in.i32("the picture size");
    const std::int32_t h = in.i32("the picture size");
    const bool alpha = in.boolean("the picture's alpha flag");
    if (w < 0 || h < 0 || w > kMaxBitmapSide || h > kMaxBitmapSide || (w == 0) != (h == 0))
        ByteReader::fail("bad picture size");
    const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * 4;
    if (bytes > in.left()) // checked before allocating: a damaged size cannot make us allocate
        ByteReader::fail("the stream ends inside a picture");
    if (w == 0) {
        Bitmap empty;
        empty.setHasAlpha(alpha);
        return empty;
    }
    Bitmap picture(w, h, true, Bitmap::Init::Uninitialized);
    std::memcpy(picture.bits(), in.take(std::size_t(bytes), "a picture"), std::size_t(bytes));
    if (!alpha)
        picture.setHasAlpha(false); // makes every pixel opaque, as a picture without alpha must be
    return picture;
}

int readCoordinate(ByteReader& in, const char* what, int low)
{
    const std::int32_t v = in.i32(what);
    if (v < low || v > kMaxObjectSide)
        ByteReader::fail(std::string("bad ") + what);
    return v;
}

} // namespace

std::vector<std::uint8_t> writeVectorObjects(std::span<const VectorObject> objects)
{
    ByteWriter out;
    out.raw(kMagic, sizeof kMagic);
    out.u16(kVersion);
    out.u32(std::uint32_t(objects.size()));
    for (const VectorObject& o : objects) {
        out.u8(std::uint8_t(o.kind));
        out.u32(o.style);
        out.u8(o.memoHasBitmap ? 1 : 0);
        out.u32(o.memoBorderColor);
        out.u8(o.softShadow ? 1 : 0);
        out.i32(o.left);
        out.i32(o.top);
        out.i32(o.width);
        out.i32(o.height);
        out.u8(std::uint8_t(o.labelPosition));
        out.u32(o.fontStyle);
        out.i32(o.fontHeight);
        out.string(o.fontName);
        out.string(o.text);
        writePicture(out, o.bitmap);
    }
    return out.take();
}

std::vector<VectorObject> readVectorObjects(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    ByteReader in(bytes);
    if (std::memcmp(in.take(sizeof kMagic, "the header"), kMagic, sizeof kMagic) != 0)
        ByteReader::fail("it does not start with the annotation header");
    const std::uint16_t version = in.u16("the header");
    if (version != kVersion)
        ByteReader::fail("unknown version " + std::to_string(version));
    const std::uint32_t count = in.u32("the object count");
    if (count > kMaxVectorObjects)
        ByteReader::fail("too many objects");

    std::vector<VectorObject> objects;
    for (std::uint32_t i = 0; i < count; ++i) {
        VectorObject o;
        if (in.u8("an object") != std::uint8_t(ObjectKind::Bitmap))
            ByteReader::fail("unknown object kind");
        o.style = in.u32("an object");
        if ((o.style & ~ObjectStyle::All) != 0)
            ByteReader::fail("unknown object style");
        o.memoHasBitmap = in.boolean("an object");
        o.memoBorderColor = in.u32("an object");
        if (o.memoBorderColor > 0xFFFFFF)
            ByteReader::fail("bad border colour");
        o.softShadow = in.boolean("an object");
        o.left = readCoordinate(in, "object position", -kMaxObjectSide);
        o.top = readCoordinate(in, "object position", -kMaxObjectSide);
        o.width = readCoordinate(in, "object size", 0);
        o.height = readCoordinate(in, "object size", 0);
        const std::uint8_t label = in.u8("an object");
        if (label > std::uint8_t(LabelPosition::ielEnd))
            ByteReader::fail("bad label position");
        o.labelPosition = LabelPosition(label);
        o.fontStyle = in.u32("an object");
        if ((o.fontStyle & ~FontStyle::All) != 0)
            ByteReader::fail("unknown font style");
        o.fontHeight = readCoordinate(in, "font height", -kMaxObjectSide);
        o.fontName = in.string("the font name", 255);
        o.text = in.string("the text", kMaxObjectTextBytes);
        o.bitmap = readPicture(in);
        objects.push_back(std::move(o));
    }
    if (in.left() != 0)
        ByteReader::fail("unexpected bytes after the last object");
    return objects;
}

} // namespace orvo
