/*
 * Copies bytes that lie in a file into a sink, and serves reads from a span of memory that the
 * source does not own.
 */
#include "model/byte_stream.h"

#include "image/errors.h"
#include "model/stored_encoding.h"

#include <algorithm>
#include <cstring>

namespace orvo {

void ByteSink::WriteStored(const EncodingInFile& where)
{
    const EncodedBytes bytes = ReadEncodingInFile(where);
    // Nothing has been written yet, so a failure here leaves the sink as it was.
    if (!bytes)
        throw EOrvoError("The picture data in \"" + where.path + "\" changed since it was read");
    Write(bytes->data(), bytes->size());
}

std::size_t MemorySource::Read(std::uint8_t* data, std::size_t size)
{
    const std::size_t n = std::min<std::size_t>(size, m_bytes.size() - m_position);
    // An empty span may have a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0)
        std::memcpy(data, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const
{
    // Comes before the subtraction below, which would wrap for an offset past the end.
    if (offset >= m_bytes.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(size, m_bytes.size() - std::size_t(offset));
    if (n > 0)
        std::memcpy(data, m_bytes.data() + offset, n);
    return n;
}

} // namespace orvo
