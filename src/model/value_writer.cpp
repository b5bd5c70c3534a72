#include "model/extended_float.h"
#include "model/value_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orvo {

namespace {
template <typename T>
std::array<std::uint8_t, sizeof(T)> littleEndian(T value)
{
    std::array<std::uint8_t, sizeof(T)> bytes{};
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = std::uint8_t(bits >> (8 * i));
    return bytes;
}
} // namespace

void ValueWriter::put(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        if (m_used == m_buffer.size())
            FlushBuffer();
        const std::size_t n = std::min(size, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes, n);
        m_used += n;
        bytes += n;
        size -= n;
    }
}

void ValueWriter::FlushBuffer()
{
    if (m_used == 0)
        return;
    m_sink.Write(m_buffer.data(), m_used);
    m_used = 0;
}

void ValueWriter::WriteInteger(std::int32_t value)
{
    if (value >= -128 && value <= 127) {
        putTag(vaInt8);
        put(littleEndian(std::int8_t(value)).data(), 1);
    } else if (value >= -32768 && value <= 32767) {
        putTag(vaInt16);
        put(littleEndian(std::int16_t(value)).data(), 2);
    } else {
        putTag(vaInt32);
        put(littleEndian(value).data(), 4);
    }
}

void ValueWriter::WriteInteger(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        WriteInteger(std::int32_t(value));
        return;
    }
    putTag(vaInt64);
    put(littleEndian(value).data(), 8);
}

void ValueWriter::WriteBoolean(bool value)
{
    putTag(value ? vaTrue : vaFalse);
}

void ValueWriter::WriteFloat(double value)
{
    putTag(vaExtended);
    put(EncodeExtended(value).data(), 10);
}

void ValueWriter::WriteDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putTag(vaDouble);
    put(littleEndian(bits).data(), 8);
}

void ValueWriter::WriteString(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    if (utf8.size() < 2 * value.size()) {
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return std::uint8_t(c) <= 0x7F; });
        if (!ascii) {
            putTag(vaUTF8String);
            put(littleEndian(std::uint32_t(utf8.size())).data(), 4);
        } else if (utf8.size() <= 255) {
            putTag(vaString);
            const auto n = std::uint8_t(utf8.size());
            put(&n, 1);
        } else {
            putTag(vaLString);
            put(littleEndian(std::uint32_t(utf8.size())).data(), 4);
        }
        put(utf8.constData(), std::size_t(utf8.size()));
        return;
    }
    putTag(vaWString);
    put(littleEndian(std::uint32_t(value.size())).data(), 4);
    for (QChar c : value)
        put(littleEndian(c.unicode()).data(), 2);
}

void ValueWriter::WriteStr(const std::string& value)
{
    const auto n = std::uint8_t(std::min<std::size_t>(value.size(), 255));
    put(&n, 1);
    put(value.data(), n);
}

void ValueWriter::Write(const std::uint8_t* data, std::size_t size)
{
    if (size < m_buffer.size() - m_used) {
        put(data, size);
        return;
    }
    // A picture block: no point in copying it through the buffer.
    FlushBuffer();
    m_sink.Write(data, size);
}

void ValueWriter::WriteStored(const EncodingInFile& where)
{
    FlushBuffer();
    m_sink.WriteStored(where);
}

} // namespace orvo
