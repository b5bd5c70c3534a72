/*
 * Decodes tagged values from a byte source through a small buffer. A typed read takes the tag,
 * checks that it suits the kind asked for, and then fetches the payload through Read, which drains
 * the buffer before going back to the source. The source therefore stands ahead of the reader by
 * the bytes still buffered, and Skip and Restart must allow for that. Lengths are checked against
 * what remains before memory is allocated for them. A value refused for its tag leaves the tag
 * already consumed.
 */
#include "model/extended_float.h"
#include "model/value_stream.h"

#include <algorithm>
#include <cstring>

namespace orvo {

namespace {
// Builds the value from the highest byte down, whatever the host's byte order. The work is done
// unsigned and the sign appears in the final cast: bytes FE FF become 0xFFFE, which as a 16-bit
// integer is -2.
template <typename T>
T fromLittleEndian(const std::uint8_t* bytes)
{
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    return static_cast<T>(bits);
}

bool isIntegerTag(TValueType tag)
{
    return tag == vaInt8 || tag == vaInt16 || tag == vaInt32 || tag == vaInt64;
}
} // namespace

bool ValueReader::refill()
{
    m_position = 0;
    m_filled = m_source.Read(m_buffer.data(), m_buffer.size());
    return m_filled > 0;
}

void ValueReader::Read(std::uint8_t* data, std::size_t size)
{
    // Checked up front, so a request for too much throws before any byte is consumed.
    checkAvailable(size);
    while (size > 0) {
        // The source is touched only when the buffer is used up; otherwise buffered bytes would be
        // passed over or come out of order.
        if (m_position == m_filled) {
            // Large blocks skip the buffer.
            if (size >= m_buffer.size()) {
                // The empty buffer stays empty here, so Position and Remaining stay right without
                // an adjustment.
                const std::size_t n = m_source.Read(data, size);
                if (n != size)
                    throw EReadError();
                return;
            }
            if (!refill())
                throw EReadError();
        }
        const std::size_t n = std::min(size, m_filled - m_position);
        // A request may straddle a refill: with 3 bytes buffered and 8 wanted, 3 are copied now
        // and 5 after the next refill.
        std::memcpy(data, m_buffer.data() + m_position, n);
        m_position += n;
        data += n;
        size -= n;
    }
}

void ValueReader::checkAvailable(std::uint64_t size) const
{
    if (size > Remaining())
        throw EReadError();
}

std::vector<std::uint8_t> ValueReader::ReadBytes(std::uint64_t size)
{
    checkAvailable(size);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    Read(bytes.data(), bytes.size());
    return bytes;
}

void ValueReader::Skip(std::uint64_t size)
{
    checkAvailable(size);
    const std::size_t buffered = m_filled - m_position;
    if (size <= buffered) {
        m_position += std::size_t(size);
        return;
    }
    // The source is already past the buffered bytes, so only the rest is sought: skipping 250 with
    // 100 buffered moves it on by 150.
    m_source.Seek(m_source.Position() + (size - buffered));
    m_filled = m_position = 0;
}

void ValueReader::Restart()
{
    m_source.Seek(m_start);
    // The buffered bytes belong to the old position and must be dropped, or they would be read
    // again before the start.
    m_filled = m_position = 0;
}

TValueType ValueReader::readTag()
{
    std::uint8_t tag = 0;
    Read(&tag, 1);
    return static_cast<TValueType>(tag);
}

// Narrow forms are sign-extended by the conversion to 64 bits, so an Int8 byte of FF yields -1.
std::int64_t ValueReader::readIntegerPayload(TValueType tag)
{
    std::uint8_t bytes[8];
    switch (tag) {
    case vaInt8:
        Read(bytes, 1);
        return fromLittleEndian<std::int8_t>(bytes);
    case vaInt16:
        Read(bytes, 2);
        return fromLittleEndian<std::int16_t>(bytes);
    case vaInt32:
        Read(bytes, 4);
        return fromLittleEndian<std::int32_t>(bytes);
    case vaInt64:
        Read(bytes, 8);
        return fromLittleEndian<std::int64_t>(bytes);
    default:
        throw EInvalidPropertyValue();
    }
}

double ValueReader::readDoublePayload()
{
    std::uint8_t bytes[8];
    Read(bytes, 8);
    const auto bits = fromLittleEndian<std::uint64_t>(bytes);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t ValueReader::ReadInteger()
{
    const TValueType tag = readTag();
    // Refused by its tag, even if the value would fit, so the cast below never loses bits.
    if (tag == vaInt64)
        throw EInvalidPropertyValue();
    return static_cast<std::int32_t>(readIntegerPayload(tag));
}

bool ValueReader::ReadBoolean()
{
    const TValueType tag = readTag();
    if (tag != vaFalse && tag != vaTrue)
        throw EInvalidPropertyValue();
    return tag == vaTrue;
}

// Takes either floating form or any integer, since whole numbers may be stored as integers. An
// Int64 beyond 2^53 in size may be rounded.
double ValueReader::ReadFloat()
{
    const TValueType tag = readTag();
    if (tag == vaExtended) {
        ExtendedBytes bytes{};
        Read(bytes.data(), bytes.size());
        return DecodeExtended(bytes);
    }
    if (tag == vaDouble) {
        return readDoublePayload();
    }
    if (isIntegerTag(tag))
        return static_cast<double>(readIntegerPayload(tag));
    throw EInvalidPropertyValue();
}

// Like ReadFloat, but an extended value is refused.
double ValueReader::ReadDouble()
{
    const TValueType tag = readTag();
    if (tag == vaDouble) {
        return readDoublePayload();
    }
    if (isIntegerTag(tag))
        return static_cast<double>(readIntegerPayload(tag));
    throw EInvalidPropertyValue();
}

std::uint32_t ValueReader::readLength32()
{
    std::uint8_t bytes[4];
    Read(bytes, 4);
    return fromLittleEndian<std::uint32_t>(bytes);
}

std::uint64_t ValueReader::readTextLength(TValueType tag, std::uint32_t maxUnits, std::uint64_t unitBytes)
{
    std::uint64_t length = 0;
    // This tag has a one-byte length, so at most 255; the other text tags have four bytes.
    if (tag == vaString) {
        std::uint8_t n = 0;
        Read(&n, 1);
        length = n;
    } else {
        length = readLength32();
    }
    // The cap counts units, while the check after it counts bytes: 10 UTF-16 units pass a cap of
    // 10 but need 20 bytes left. The product cannot overflow, as a 32-bit length is multiplied in
    // 64 bits.
    if (length > maxUnits)
        throw EReadError();
    checkAvailable(length * unitBytes);
    return length;
}

QString ValueReader::ReadString(std::uint32_t maxUnits)
{
    const TValueType tag = readTag();
    switch (tag) {
    case vaWString: {
        const std::uint64_t count = readTextLength(tag, maxUnits, 2);
        const std::vector<std::uint8_t> bytes = ReadBytes(2 * count);
        QString text(qsizetype(count), Qt::Uninitialized);
        // Each unit is assembled from its two bytes, so the text comes out the same on any host.
        // Surrogate pairs are kept as two units.
        for (std::size_t i = 0; i < count; ++i)
            text[qsizetype(i)] = QChar(fromLittleEndian<std::uint16_t>(bytes.data() + 2 * i));
        return text;
    }
    case vaUTF8String: {
        const std::vector<std::uint8_t> bytes = ReadBytes(readTextLength(tag, maxUnits, 1));
        return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    case vaString:
    case vaLString: {
        // Single-byte text; this program writes only ASCII there, others may have written Latin-1.
        const std::vector<std::uint8_t> bytes = ReadBytes(readTextLength(tag, maxUnits, 1));
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    default:
        throw EInvalidPropertyValue();
    }
}

// Reads no tag: one length byte, then that many bytes of UTF-8. A length of 0 gives an empty text.
QString ValueReader::ReadStr()
{
    std::uint8_t n = 0;
    Read(&n, 1);
    const std::vector<std::uint8_t> bytes = ReadBytes(n);
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace orvo
