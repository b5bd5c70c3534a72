#pragma once
// The tagged value stream of the project file: most values are a one-byte tag saying how the
// value is stored, then its bytes, little-endian. The writer always picks the smallest form; the
// reader accepts what the format allows for each kind of value and refuses the rest.
#include "model/byte_stream.h"
#include "image/errors.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

enum TValueType : std::uint8_t {
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaLString = 0x0C,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
    vaDouble = 0x15,
};

// A value whose tag is not acceptable where it was read.
class EInvalidPropertyValue : public EOrvoError {
public:
    EInvalidPropertyValue() : EOrvoError("Invalid property value") {}
};

// The stream ended before the value did, or a length asked for more bytes than are left.
class EReadError : public EOrvoError {
public:
    EReadError() : EOrvoError("Stream read error") {}
};

// Collects small values in a 4096-byte buffer; large raw blocks go straight to the sink.
class ValueWriter {
public:
    explicit ValueWriter(ByteSink& sink) : m_sink(sink) {}
    ValueWriter(const ValueWriter&) = delete;
    ValueWriter& operator=(const ValueWriter&) = delete;

    void WriteInteger(std::int32_t value);
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value);
    void WriteFloat(double value); // as an 80-bit extended float
    void WriteDouble(double value);
    void WriteString(const QString& value);
    void WriteStr(const std::string& value); // no tag; one length byte, at most 255 bytes
    void Write(const std::uint8_t* data, std::size_t size);
    // Raw bytes known by where they lie in a file (ByteSink::WriteStored).
    void WriteStored(const EncodingInFile& where);
    // Hands the buffered bytes to the sink; call before the sink is finished.
    void FlushBuffer();

private:
    void put(const void* data, std::size_t size);
    void putTag(TValueType tag) { put(&tag, 1); }

    ByteSink& m_sink;
    std::array<std::uint8_t, 4096> m_buffer{};
    std::size_t m_used = 0;
};

// Reads through a 4096-byte buffer and knows how many bytes are left, so that no length read
// from the stream is trusted before it is checked.
class ValueReader {
public:
    explicit ValueReader(ByteSource& source) : m_source(source) {}
    ValueReader(const ValueReader&) = delete;
    ValueReader& operator=(const ValueReader&) = delete;

    std::int32_t ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    double ReadDouble();
    // A text of at most `maxUnits` units of its encoding (bytes; UTF-16 code units for vaWString).
    // A longer claim is refused with EReadError before anything is allocated or read, as is one
    // asking for more bytes than are left.
    QString ReadString(std::uint32_t maxUnits);
    QString ReadStr();
    void Read(std::uint8_t* data, std::size_t size);
    // `size` raw bytes, refused with EReadError before anything is allocated when fewer are left.
    std::vector<std::uint8_t> ReadBytes(std::uint64_t size);
    // Passes over `size` bytes without reading them; EReadError when fewer are left.
    void Skip(std::uint64_t size);
    // Back to where the source was when this reader started reading it.
    void Restart();

    std::uint64_t Remaining() const { return (m_filled - m_position) + m_source.Remaining(); }
    // Where the next byte comes from in the source, counted from the source's start.
    std::uint64_t Position() const { return m_source.Position() - (m_filled - m_position); }
    const EncodingInFile* Origin() const { return m_source.Origin(); }

private:
    TValueType readTag();
    std::int64_t readIntegerPayload(TValueType tag); // for any integer tag; else EInvalidPropertyValue
    double readDoublePayload();
    void checkAvailable(std::uint64_t size) const;
    std::uint32_t readLength32();
    // The length of a text, checked against the cap and what is left, for `unitBytes`-byte units.
    std::uint64_t readTextLength(TValueType tag, std::uint32_t maxUnits, std::uint64_t unitBytes);
    bool refill();

    ByteSource& m_source;
    std::array<std::uint8_t, 4096> m_buffer{};
    std::size_t m_filled = 0;
    std::size_t m_position = 0;
    std::uint64_t m_start = m_source.Position();
};

} // namespace orvo
