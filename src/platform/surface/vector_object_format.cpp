/*
 * Turns vector objects and an optional scale into a byte stream and back. Writing gathers fields
 * in a ByteWriter, whose buffer is handed over at the end; reading moves a ByteReader forward
 * through the caller's bytes and throws at the first value that does not fit. The stream carries
 * no field tags, so writeAnnotationContent and readAnnotationContent must handle the fields in
 * exactly the same order. Text is made valid UTF-8 on the way out and checked or converted on the
 * way in. The functions for objects alone go through the same two functions.
 */
#include "platform/surface/vector_object_format.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace orvo {

namespace {

// Accepted by the reader only; the writer produces one of the other two versions.
constexpr std::uint16_t kLatin1Version = 1;

// The length of the valid UTF-8 sequence starting at s[i], or 0 when none starts there (stray
// continuation bytes, overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t utf8SequenceAt(const std::string& s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return std::uint8_t(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of characters
    // below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        // A second byte below 0xA0 here would encode a value below U+0800, which fits in two
        // bytes.
        if (lead == 0xE0)
            low = 0xA0;
        // 0xED 0xA0 would begin the surrogates at U+D800, so the second byte stops at 0x9F.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        // 0xF0 0x90 begins U+10000, the first value that needs four bytes; 0xF4 0x8F below covers
        // the last ones, up to U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    // The length test must stay first, since it keeps the reads of the following bytes inside the
    // string.
    if (i + n > s.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return n;
}

bool isValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Latin-1 values equal their Unicode code points, so two bytes are enough: 0xE9 becomes 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void appendLatin1(std::string& out, std::uint8_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string latin1ToUtf8(const std::string& s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s)
        appendLatin1(out, std::uint8_t(c));
    return out;
}

// Valid sequences as they are, every other byte as the Latin-1 character it would be.
std::string asValidUtf8(const std::string& s)
{
    if (isValidUtf8(s))
        return s;
    std::string out;
    // For the bytes 61 E9 62, E9 asks for three bytes but only two are left, so it alone is
    // converted and the result is 61 C3 A9 62. Moving on by one byte lets a valid sequence right
    // after a stray byte survive.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) {
            appendLatin1(out, std::uint8_t(s[i]));
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// Builds every number by shifting, so the stream is little-endian whatever the byte order of the
// machine. Once take() has moved the buffer out, the writer has served its purpose.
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
    // The low half goes first, which makes the eight bytes little-endian as a whole: 1.0 is
    // written as six zero bytes, then F0 3F.
    void f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        little(std::uint32_t(bits), 4);
        little(std::uint32_t(bits >> 32), 4);
    }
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

// Borrows the bytes, which must outlive the reader. Every read passes through take(), so m_pos
// never goes beyond the end and left() cannot wrap below zero.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size() - m_pos; }
    const std::uint8_t* take(std::size_t n, const char* what)
    {
        // Compares with what is left instead of adding n to the position, a sum that could
        // overflow for a huge n.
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
        // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::uint16_t u16(const char* what)
    {
        const std::uint8_t* p = take(2, what);
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::int32_t i32(const char* what) { return std::int32_t(u32(what)); }
    double f64(const char* what)
    {
        // Two separate statements fix the order of the reads; within one expression the operands
        // of | may be evaluated in either order.
        const std::uint64_t low = u32(what);
        const std::uint64_t high = u32(what);
        return std::bit_cast<double>(low | high << 32);
    }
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
        // Tested before the string is built, so a damaged length is refused by the limit here or
        // by take() without allocating for it.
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

// An empty picture still writes its size and alpha flag but no pixels; readPicture restores the
// flag in its own branch for width 0.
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
    // Width and height must be zero together: 0 × 5 is refused, 0 × 0 is an empty picture.
    if (w < 0 || h < 0 || w > kMaxBitmapSide || h > kMaxBitmapSide || (w == 0) != (h == 0))
        ByteReader::fail("bad picture size");
    // Widened before multiplying, because 32768 × 32768 × 4 would wrap to 0 in 32 bits and pass
    // the check below.
    const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * 4;
    if (bytes > in.left()) // checked before allocating: a damaged size cannot make us allocate
        ByteReader::fail("the stream ends inside a picture");
    if (w == 0) {
        Bitmap empty;
        empty.setHasAlpha(alpha);
        return empty;
    }
    // May start uninitialized because the copy fills every pixel. It is created with alpha, and
    // the flag is cleared only after the copy, so that clearing it works on the pixels that were
    // read.
    Bitmap picture(w, h, true, Bitmap::Init::Uninitialized);
    std::memcpy(picture.bits(), in.take(std::size_t(bytes), "a picture"), std::size_t(bytes));
    if (!alpha)
        picture.setHasAlpha(false); // makes every pixel opaque, as a picture without alpha must be
    return picture;
}

// The upper limit is the same for all callers; `low` is 0 for sizes and negative for positions and
// the font height, which may lie below zero.
int readCoordinate(ByteReader& in, const char* what, int low)
{
    const std::int32_t v = in.i32(what);
    if (v < low || v > kMaxObjectSide)
        ByteReader::fail(std::string("bad ") + what);
    return v;
}

bool usableScale(double mmPerPixel) { return std::isfinite(mmPerPixel) && mmPerPixel > 0; }

} // namespace

// The version depends on the scale alone. A scale that is NaN, infinite, zero or negative is
// dropped and the stream becomes version 2, without a flag byte; in a version 3 stream written
// here the flag is 1.
std::vector<std::uint8_t> writeAnnotationContent(const AnnotationContent& content)
{
    const std::span<const VectorObject> objects = content.objects;
    const bool scaled = content.mmPerPixel && usableScale(*content.mmPerPixel);
    ByteWriter out;
    out.raw(kAnnotationBlockMagic, sizeof kAnnotationBlockMagic);
    out.u16(scaled ? kScaledObjectFormatVersion : kVectorObjectFormatVersion);
    if (scaled) {
        out.u8(1);
        out.f64(*content.mmPerPixel);
    }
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
        out.string(asValidUtf8(o.fontName));
        out.string(asValidUtf8(o.text));
        writePicture(out, o.bitmap);
    }
    return out.take();
}

std::vector<std::uint8_t> writeVectorObjects(std::span<const VectorObject> objects)
{
    return writeAnnotationContent(AnnotationContent{{objects.begin(), objects.end()}, std::nullopt});
}

std::vector<VectorObject> readVectorObjects(std::span<const std::uint8_t> bytes)
{
    return readAnnotationContent(bytes).objects;
}

// Checks each field as it is read and builds the result in a local, so a stream that fails halfway
// hands no partial objects to the caller.
AnnotationContent readAnnotationContent(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    AnnotationContent content;
    ByteReader in(bytes);
    if (std::memcmp(in.take(sizeof kAnnotationBlockMagic, "the header"), kAnnotationBlockMagic,
                    sizeof kAnnotationBlockMagic) != 0)
        ByteReader::fail("it does not start with the annotation header");
    const std::uint16_t version = in.u16("the header");
    if (version != kLatin1Version && version != kVectorObjectFormatVersion && version != kScaledObjectFormatVersion)
        ByteReader::fail("unknown version " + std::to_string(version));
    // The version test must come first: older streams have no flag byte, and reading one would
    // swallow the first byte of the object count.
    if (version >= kScaledObjectFormatVersion && in.boolean("the scale flag")) {
        const double scale = in.f64("the scale");
        if (!usableScale(scale))
            ByteReader::fail("bad scale");
        content.mmPerPixel = scale;
    }
    // Both versions end as UTF-8 in memory. A version-1 text of the longest kind doubles as
    // UTF-8, and must still be read back once it was written again.
    const auto text = [&](const char* what, std::uint32_t latin1Limit) {
        // A font name may take 255 bytes in version 1 but 510 in later ones, as each Latin-1 byte
        // can become two.
        std::string value = in.string(what, version == kLatin1Version ? latin1Limit : 2 * latin1Limit);
        if (version == kLatin1Version)
            return latin1ToUtf8(value);
        if (!isValidUtf8(value))
            ByteReader::fail(std::string(what) + " is not UTF-8");
        return value;
    };
    const std::uint32_t count = in.u32("the object count");
    // The count is only bounded, not used to reserve memory; the list grows as objects are really
    // read, so an inflated count ends in a failed read.
    if (count > kMaxVectorObjects)
        ByteReader::fail("too many objects");

    std::vector<VectorObject>& objects = content.objects;
    for (std::uint32_t i = 0; i < count; ++i) {
        VectorObject o;
        if (in.u8("an object") != std::uint8_t(ObjectKind::Bitmap))
            ByteReader::fail("unknown object kind");
        o.style = in.u32("an object");
        // Any bit outside the known flags is refused, 0x20 for instance, instead of being carried
        // along unseen.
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
        o.fontName = text("the font name", 255);
        o.text = text("the text", kMaxObjectTextBytes);
        o.bitmap = readPicture(in);
        objects.push_back(std::move(o));
    }
    // Leftover bytes mean the fields were not where the reader took them to be, so the whole
    // stream is refused.
    if (in.left() != 0)
        ByteReader::fail("unexpected bytes after the last object");
    return content;
}

// Looks only at the header and does not check that the version is a known one;
// readAnnotationContent does that.
std::uint16_t vectorObjectStreamVersion(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t at = sizeof kAnnotationBlockMagic;
    if (ClassifyAnnotationBlock(bytes) != AnnotationBlockKind::Orvo || bytes.size() < at + 2)
        return 0;
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

} // namespace orvo
