/*
 * Pins the exact bytes ValueWriter produces and ValueReader accepts, mostly as tables of value and
 * encoding checked in both directions. Writes go through a MemorySink into a plain byte vector;
 * reads start from such a vector in a MemorySource, so a test can also hand the reader bytes the
 * writer would not produce. Two error texts are kept apart: a tag that does not suit the read
 * gives "Invalid property value", data that ends early or exceeds a cap gives "Stream read error".
 * The 80-bit float conversion is tested on its own, without a stream.
 */
#include "model/byte_stream.h"
#include "model/extended_float.h"
#include "model/value_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace orvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The writer buffers, so the flush has to come before the sink's bytes are copied out; without it
// the result could lack the last values.
Bytes written(const std::function<void(ValueWriter&)>& write)
{
    MemorySink sink;
    ValueWriter out(sink);
    write(out);
    out.FlushBuffer();
    return sink.Bytes();
}

// Takes a pointer to a reader method without arguments, so ReadString, which needs a cap, goes
// through textOf instead. Bytes left over after the one read go unnoticed here.
template <typename T>
T readBack(const Bytes& bytes, T (ValueReader::*read)())
{
    MemorySource source(bytes);
    ValueReader in(source);
    return (in.*read)();
}

// A text read with a cap no test text comes near.
QString textOf(const Bytes& bytes, std::uint32_t maxUnits = 1000)
{
    MemorySource source(bytes);
    ValueReader in(source);
    return in.ReadString(maxUnits);
}

// Turns a failure into its text so that it can be compared with EXPECT_EQ. An exception not
// derived from EOrvoError passes through and fails the test by itself.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EOrvoError& e) {
        return e.what();
    }
    return "no error";
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies the chars unchanged, so it also serves for UTF-8 spelled out in escapes, such as the
// seven bytes of "Müller".
Bytes ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(ValueStream, IntegersTakeTheSmallestTag)
{
    struct Case {
        std::int64_t value;
        Bytes bytes;
    };
    // The rows sit on both sides of each signed limit, with the payload little-endian. 127 fits
    // one signed byte; 128 does not and becomes 0x80 0x00 in two. -129 is 0xFF7F, stored as 0x7F
    // 0xFF.
    const std::vector<Case> cases = {
        {0, {vaInt8, 0x00}},
        {127, {vaInt8, 0x7F}},
        {-128, {vaInt8, 0x80}},
        {128, {vaInt16, 0x80, 0x00}},
        {255, {vaInt16, 0xFF, 0x00}},
        {-129, {vaInt16, 0x7F, 0xFF}},
        {32767, {vaInt16, 0xFF, 0x7F}},
        {-32768, {vaInt16, 0x00, 0x80}},
        {32768, {vaInt32, 0x00, 0x80, 0x00, 0x00}},
        {0x1FFFFFFF, {vaInt32, 0xFF, 0xFF, 0xFF, 0x1F}},
        {std::numeric_limits<std::int32_t>::min(), {vaInt32, 0x00, 0x00, 0x00, 0x80}},
        {std::int64_t(1) << 31, {vaInt64, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0}},
        {-(std::int64_t(1) << 40), {vaInt64, 0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const bool fits32 = c.value >= std::numeric_limits<std::int32_t>::min()
                            && c.value <= std::numeric_limits<std::int32_t>::max();
        EXPECT_EQ(written([&](ValueWriter& out) { out.WriteInteger(c.value); }), c.bytes);
        if (fits32) {
            // The argument is 32 bits wide here and 64 bits wide above; the bytes must depend on
            // the value alone.
            EXPECT_EQ(written([&](ValueWriter& out) { out.WriteInteger(std::int32_t(c.value)); }), c.bytes);
            EXPECT_EQ(readBack(c.bytes, &ValueReader::ReadInteger), c.value);
        } else {
            // ReadInteger refuses a well-formed 64-bit value outside the 32-bit range, such as
            // 2^31, rather than cutting it off.
            EXPECT_EQ(errorOf([&] { readBack(c.bytes, &ValueReader::ReadInteger); }), "Invalid property value");
        }
        // Both float reads also take integer tags. The largest magnitude in the table is 2^40,
        // well within the 53 bits of a double, so comparing for equality is exact.
        EXPECT_EQ(readBack(c.bytes, &ValueReader::ReadDouble), double(c.value));
        EXPECT_EQ(readBack(c.bytes, &ValueReader::ReadFloat), double(c.value));
    }
}

TEST(ValueStream, BooleansAreBareTags)
{
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteBoolean(true); }), Bytes{vaTrue});
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteBoolean(false); }), Bytes{vaFalse});
    EXPECT_TRUE(readBack(Bytes{vaTrue}, &ValueReader::ReadBoolean));
    EXPECT_FALSE(readBack(Bytes{vaFalse}, &ValueReader::ReadBoolean));
}

TEST(ValueStream, TheVersionIsAnExtendedFloat)
{
    // 516 is 0x204; shifted until its top bit is bit 63 the significand is 0x8100000000000000, and
    // the exponent is 16383 + 9 = 0x4008, all stored low byte first. The tag is written as the
    // number 0x05, which pins the byte itself and not just the constant.
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteFloat(516.0); }),
              (Bytes{0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x08, 0x40}));
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteFloat(515.0); }),
              (Bytes{0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x80, 0x08, 0x40}));
    EXPECT_EQ(readBack(Bytes{0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x08, 0x40}, &ValueReader::ReadFloat),
              516.0);
}

TEST(ExtendedFloat, EveryDoubleSurvivesExactly)
{
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 516.0, 517.25, 1e300, -1e-300,
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(), 3.141592653589793, HUGE_VAL, -HUGE_VAL};
    for (double v : values) {
        SCOPED_TRACE(v);
        const double back = DecodeExtended(EncodeExtended(v));
        EXPECT_EQ(back, v);
        // -0.0 == 0.0 holds, so a lost sign would slip past the comparison above.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // NaN is unequal to itself and therefore cannot join the table.
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::nan("")))));
}

TEST(ExtendedFloat, ExtraPrecisionRoundsToTheNearestDouble)
{
    // π as an 80-bit value: significand 0xC90FDAA22168C235, exponent 0x4000.
    const ExtendedBytes pi{0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40};
    // The significand has 11 bits more than a double keeps. Here they are 0x235 = 565, less than
    // half of 2048, so the value rounds down.
    EXPECT_EQ(DecodeExtended(pi), 3.141592653589793);
    // Values beyond the range of a double become infinite, tiny ones zero; nothing traps.
    EXPECT_EQ(DecodeExtended(ExtendedBytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F}), HUGE_VAL);
    EXPECT_EQ(DecodeExtended(ExtendedBytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), 0.0);
}

TEST(ValueStream, DoublesAreIeee)
{
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteDouble(0.5); }),
              (Bytes{vaDouble, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
    EXPECT_EQ(readBack(Bytes{vaDouble, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, &ValueReader::ReadDouble), 0.5);
    // ReadFloat accepts a double's tag, but not the other way round: ReadDouble refuses an
    // extended value, as the table of unexpected tags shows.
    EXPECT_EQ(readBack(Bytes{vaDouble, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, &ValueReader::ReadFloat), 0.5);
}

TEST(ValueStream, StringsPickTheirForm)
{
    struct Case {
        QString text;
        Bytes bytes;
    };
    const QString long300(300, QChar('a'));
    // ASCII text takes a one-byte length up to 255 characters and a four-byte length beyond; 300
    // is 0x012C. Other text becomes UTF-8 only where that is shorter: "Müller" needs 7 bytes
    // against 12 in UTF-16, "日本" 6 against 4. The wide length counts 16-bit units, the UTF-8
    // length bytes. Empty text takes the wide form.
    const std::vector<Case> cases = {
        {"ToskOrvo", Bytes{vaString, 8} + ascii("ToskOrvo")},
        {"", Bytes{vaWString, 0, 0, 0, 0}},
        {QString::fromUtf8("Müller"), Bytes{vaUTF8String, 7, 0, 0, 0} + ascii("M\xC3\xBCller")},
        // One character of two UTF-8 bytes is not shorter than its UTF-16 form.
        {QString::fromUtf8("é"), Bytes{vaWString, 1, 0, 0, 0, 0xE9, 0x00}},
        {QString::fromUtf8("日本"), Bytes{vaWString, 2, 0, 0, 0, 0xE5, 0x65, 0x2C, 0x67}},
        {long300, Bytes{vaLString, 0x2C, 0x01, 0, 0} + ascii(long300.toStdString())},
        {QString(255, QChar('b')), Bytes{vaString, 255} + ascii(std::string(255, 'b'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(written([&](ValueWriter& out) { out.WriteString(c.text); }), c.bytes);
        EXPECT_EQ(textOf(c.bytes), c.text);
    }
}

TEST(ValueStream, SingleByteTextReadsAsLatin1)
{
    // In these two forms a byte is its own code point: 0xFC is ü. Decoding them as UTF-8 would
    // break such text.
    EXPECT_EQ(textOf(Bytes{vaString, 2, 0x4D, 0xFC}), QString::fromUtf8("Mü"));
    EXPECT_EQ(textOf(Bytes{vaLString, 1, 0, 0, 0, 0xE9}), QString::fromUtf8("é"));
}

// A text longer than its cap is refused as soon as its length is read, in every encoding, also
// when the bytes are there; a text at its cap is read.
TEST(ValueStream, ATextLongerThanItsCapIsAReadErrorWhateverIsLeft)
{
    // Five wide units need 10 bytes, so 20 are enough for each encoding and the failure below can
    // come from the cap alone.
    const Bytes tail(20, 'a');
    struct Case {
        const char* what;
        Bytes lengthOf5; // the tag and a length of 5 units
    };
    for (const Case& c : {Case{"short", {vaString, 5}}, Case{"long", {vaLString, 5, 0, 0, 0}},
                          Case{"UTF-8", {vaUTF8String, 5, 0, 0, 0}}, Case{"wide", {vaWString, 5, 0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { textOf(c.lengthOf5 + tail, 4); }), "Stream read error");
        // The size counts units of the text: in the wide case two 'a' bytes make one character,
        // and the result still has 5.
        EXPECT_EQ(textOf(c.lengthOf5 + tail, 5).size(), 5);
    }
}

TEST(ValueStream, ShortNamesHaveNoTagAndAtMost255Bytes)
{
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteStr(""); }), Bytes{0});
    EXPECT_EQ(written([](ValueWriter& out) { out.WriteStr("ab"); }), (Bytes{2, 'a', 'b'}));
    const Bytes longName = written([](ValueWriter& out) { out.WriteStr(std::string(300, 'x')); });
    // One length byte plus 255 characters: the name of 300 is cut, not refused.
    ASSERT_EQ(longName.size(), 256u);
    EXPECT_EQ(longName[0], 255);
    // The length counts UTF-8 bytes, so 3 bytes give two characters.
    EXPECT_EQ(readBack(Bytes{3, 0xC3, 0xBC, 'x'}, &ValueReader::ReadStr), QString::fromUtf8("üx"));
}

// A read that must fail with `message`.
struct FailingRead {
    const char* what;
    Bytes bytes;
    std::function<void(ValueReader&)> read;
};

// Each case gets its own source and reader, so a failed read cannot disturb the next case.
void expectEveryReadFails(const std::vector<FailingRead>& cases, const std::string& message)
{
    for (const FailingRead& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source(c.bytes);
        ValueReader in(source);
        EXPECT_EQ(errorOf([&] { c.read(in); }), message);
    }
}

TEST(ValueStream, UnexpectedTagsAreInvalidPropertyValues)
{
    // The payloads of the extended cases are complete, so the tag is the sole reason to refuse
    // them.
    expectEveryReadFails({
        {"integer from boolean", {vaTrue}, [](ValueReader& in) { in.ReadInteger(); }},
        {"integer from extended", {vaExtended, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [](ValueReader& in) { in.ReadInteger(); }},
        {"boolean from integer", {vaInt8, 1}, [](ValueReader& in) { in.ReadBoolean(); }},
        {"float from string", {vaString, 0}, [](ValueReader& in) { in.ReadFloat(); }},
        {"double from extended", {vaExtended, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [](ValueReader& in) { in.ReadDouble(); }},
        {"string from integer", {vaInt8, 1}, [](ValueReader& in) { in.ReadString(1000); }},
        {"unknown tag", {0x42}, [](ValueReader& in) { in.ReadString(1000); }},
    }, "Invalid property value");
}

TEST(ValueStream, ReadingPastTheEndOrBeyondALengthIsAReadError)
{
    // The huge lengths must be refused before memory is reserved for them. ReadBytes has no cap,
    // so for 2^62 bytes just the comparison with what remains can give this error.
    expectEveryReadFails({
        {"nothing", {}, [](ValueReader& in) { in.ReadInteger(); }},
        {"half an integer", {vaInt32, 1, 2}, [](ValueReader& in) { in.ReadInteger(); }},
        {"half a float", {vaExtended, 1, 2, 3}, [](ValueReader& in) { in.ReadFloat(); }},
        {"short text", {vaString, 5, 'a'}, [](ValueReader& in) { in.ReadString(1000); }},
        {"huge long text", {vaLString, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, [](ValueReader& in) { in.ReadString(1000); }},
        {"huge wide text", {vaWString, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, [](ValueReader& in) { in.ReadString(1000); }},
        {"huge UTF-8 text", {vaUTF8String, 0, 0, 0, 0x80}, [](ValueReader& in) { in.ReadString(1000); }},
        {"short name", {4, 'a'}, [](ValueReader& in) { in.ReadStr(); }},
        {"raw bytes", {1, 2, 3}, [](ValueReader& in) { in.ReadBytes(4); }},
        {"huge raw bytes", {1, 2, 3}, [](ValueReader& in) { in.ReadBytes(std::uint64_t(1) << 62); }},
    }, "Stream read error");
}

TEST(ValueStream, ManyValuesCrossTheBufferBoundaries)
{
    Bytes block(10000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::uint8_t(i * 7);
    // Integers take 2, 3 or 5 bytes as they grow and doubles 9, about 42,000 bytes before the
    // block, so values meet the buffer edges at varying offsets.
    const Bytes bytes = written([&](ValueWriter& out) {
        for (int i = 0; i < 3000; ++i) {
            out.WriteInteger(i * 1000);
            out.WriteDouble(i / 3.0);
        }
        out.Write(block.data(), block.size());
        out.WriteString("end");
    });
    MemorySource source(bytes);
    ValueReader in(source);
    for (int i = 0; i < 3000; ++i) {
        // ASSERT stops at the first mismatch; after one misplaced byte the remaining thousands
        // would fail too.
        ASSERT_EQ(in.ReadInteger(), i * 1000);
        ASSERT_EQ(in.ReadDouble(), i / 3.0);
    }
    EXPECT_EQ(in.ReadBytes(block.size()), block);
    EXPECT_EQ(in.ReadString(3), "end");
    // Nothing may be left over: the reader has taken exactly as many bytes as the writer produced.
    EXPECT_EQ(in.Remaining(), 0u);
}

} // namespace
} // namespace orvo
