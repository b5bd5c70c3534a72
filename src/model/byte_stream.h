#pragma once
// Where the value stream's bytes go to and come from: a file, or memory for tests and the fuzzer.
#include "model/picture_place.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvo {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes every byte or throws.
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    // Writes the bytes `where` names in a file. This reads and checks them, then writes them;
    // EOrvoError when they are no longer there. A sink that compares need not read them.
    virtual void WriteStored(const EncodingInFile& where);
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; fewer only at the end. Throws on an I/O error.
    virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
    // The bytes not read yet.
    virtual std::uint64_t Remaining() const = 0;
    // Where the next byte comes from, counted from the start; Seek goes there (not past the end).
    virtual std::uint64_t Position() const = 0;
    virtual void Seek(std::uint64_t position) = 0;
    // The file the bytes come from (offset, length and digest unset), or null when they are in
    // no file.
    virtual const EncodingInFile* Origin() const { return nullptr; }
    // Reads up to `size` bytes at `offset` without moving the position, from any thread at once
    // (the loader's workers read their picture blocks themselves); fewer only at the end. Throws
    // on an I/O error.
    virtual std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const = 0;
};

class MemorySink : public ByteSink {
public:
    void Write(const std::uint8_t* data, std::size_t size) override { m_bytes.insert(m_bytes.end(), data, data + size); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override;
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const override;
    std::uint64_t Remaining() const override { return m_bytes.size() - m_position; }
    std::uint64_t Position() const override { return m_position; }
    void Seek(std::uint64_t position) override { m_position = std::size_t(std::min<std::uint64_t>(position, m_bytes.size())); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace orvo
