/*
 * Builds the EXIF and comment payloads of a JPEG, reads both back from a file's bytes, and turns a
 * snapshot's description into such metadata and back. For writing, TiffWriter lays out IFD0 with
 * an optional EXIF IFD behind it. For reading, readJpegMetadata walks the segments and passes the
 * first EXIF one to readExif, where TiffReader checks each offset against the data before the
 * value is used. describeSnapshot and parseSnapshotDescription share the labels and the line order
 * of the comment, so the two must change together.
 */
#include "image/jpeg_metadata.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/jpeg_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvo {

namespace {

// ---- texts --------------------------------------------------------------------------------------

// At most `limit` bytes of `text`, never ending inside a UTF-8 character.
std::string cutUtf8(const std::string& text, std::size_t limit)
{
    // Past this return text[limit] exists, so the loop below may look at the first byte that would
    // be dropped.
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // A continuation byte (10xxxxxx) at the cut means its character began earlier, so the cut
    // moves back to that character's first byte. With C3 A9 and a limit of 1, text[1] is A9, end
    // drops to 0 and the whole character goes.
    while (end > 0 && (std::uint8_t(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// A field of one line: control characters (line breaks, NUL, tabs) become spaces.
std::string oneLine(const std::string& text)
{
    std::string line = text;
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so they are left alone, and the
    // length stays the same.
    for (char& c : line)
        if (std::uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
    return line;
}

// EXIF text ends at its first NUL.
std::string untilNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// ---- writing the EXIF segment -------------------------------------------------------------------

constexpr std::uint16_t kTagImageDescription = 0x010E;
constexpr std::uint16_t kTagSoftware = 0x0131;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagExifVersion = 0x9000;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;

constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeUndefined = 7;
constexpr std::uint16_t kTypeIfd = 13;

constexpr std::size_t kExifHeaderSize = 6; // "Exif\0\0"
constexpr std::size_t kEntrySize = 12;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::vector<std::uint8_t> value; // LONG values are written by the caller into 4 bytes
};

Entry asciiEntry(std::uint16_t tag, const std::string& text)
{
    std::vector<std::uint8_t> value(text.begin(), text.end());
    // The NUL is part of the value and of the count written for it, as EXIF text requires.
    value.push_back(0);
    return {tag, kTypeAscii, std::move(value)};
}

class TiffWriter {
public:
    void u16(std::uint16_t v)
    {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    // Overwrites in place without growing the vector; `at` has to be one of the places ifd()
    // returned.
    void put32At(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
    std::size_t offset() const { return bytes.size(); }

    // Writes an IFD at the current offset, its long values right after it. Returns the place of
    // the 4 value bytes of each entry, for the caller to patch pointers in.
    std::vector<std::size_t> ifd(const std::vector<Entry>& entries)
    {
        std::vector<std::size_t> valuePlaces;
        // The first long value goes behind the entry count (2 bytes), the entries and the next-IFD
        // offset (4 bytes). With two entries at offset 8 that is 8 + 2 + 24 + 4 = 38.
        std::size_t dataAt = offset() + 2 + entries.size() * kEntrySize + 4;
        u16(std::uint16_t(entries.size()));
        for (const Entry& e : entries) {
            u16(e.tag);
            u16(e.type);
            // A LONG's four bytes are one value; for the ASCII and UNDEFINED entries used here the
            // count is the number of bytes.
            u32(std::uint32_t(e.type == kTypeLong ? 1 : e.value.size()));
            valuePlaces.push_back(offset());
            if (e.value.size() <= 4) {
                for (std::size_t i = 0; i < 4; ++i)
                    bytes.push_back(i < e.value.size() ? e.value[i] : 0);
            } else {
                u32(std::uint32_t(dataAt));
                // Odd lengths are rounded up so that the next value starts on an even offset; the
                // loop below must write the same padding in the same order or the offsets go
                // wrong.
                dataAt += e.value.size() + (e.value.size() & 1);
            }
        }
        u32(0); // no next IFD
        for (const Entry& e : entries)
            if (e.value.size() > 4) {
                bytes.insert(bytes.end(), e.value.begin(), e.value.end());
                if (e.value.size() & 1)
                    bytes.push_back(0);
            }
        return valuePlaces;
    }

    std::vector<std::uint8_t> bytes;
};

// ---- reading ------------------------------------------------------------------------------------

class TiffReader {
public:
    TiffReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool header()
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_big = false;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_big = true;
        else
            return false;
        // The magic number is read in the byte order just found, so m_big has to be set first; the
        // later reads depend on it too.
        std::uint16_t magic = 0;
        return u16(2, magic) && magic == 42;
    }
    bool u16(std::size_t at, std::uint16_t& v) const
    {
        // Subtracting after the first test avoids at + 2, which could wrap for a huge offset.
        if (at > m_size || m_size - at < 2)
            return false;
        v = m_big ? std::uint16_t(m_data[at] << 8 | m_data[at + 1]) : std::uint16_t(m_data[at + 1] << 8 | m_data[at]);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& v) const
    {
        if (at > m_size || m_size - at < 4)
            return false;
        v = 0;
        // i counts from the most significant byte: big-endian takes it from `at`, little-endian
        // from at + 3, and both shift it by 24.
        for (std::size_t i = 0; i < 4; ++i)
            v |= std::uint32_t(m_data[at + (m_big ? i : 3 - i)]) << (8 * (3 - i));
        return true;
    }

    // Calls `visit(tag, type, count, valueAt)` for each entry of the IFD at `at`; valueAt is where
    // the value bytes are (inline or at their offset), already checked to lie inside the data.
    template <class Visit>
    void ifd(std::size_t at, Visit visit) const
    {
        std::uint16_t count = 0;
        if (!u16(at, count))
            return;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = at + 2 + i * kEntrySize;
            std::uint16_t tag = 0, type = 0;
            std::uint32_t n = 0;
            if (!u16(entry, tag) || !u16(entry + 2, type) || !u32(entry + 4, n))
                return;
            // In 32 bits a count of 0x20000000 with 8-byte values would wrap to 0 and pass for an
            // inline value.
            const std::uint64_t bytes = std::uint64_t(n) * typeSize(type);
            std::size_t valueAt = entry + 8;
            if (bytes > 4) {
                std::uint32_t offset = 0;
                if (!u32(entry + 8, offset))
                    return;
                // Offsets count from the start of the TIFF data, not from the entry.
                valueAt = offset;
            }
            // Only this entry is skipped, since the ones after it may still be whole; a truncated
            // entry table ends the walk above.
            if (valueAt > m_size || m_size - valueAt < bytes)
                continue;
            visit(tag, type, n, valueAt);
        }
    }

    // Does no range check itself: ifd() has already checked `count` bytes at `at`, which holds for
    // ASCII because typeSize gives 1 for it.
    std::string text(std::size_t at, std::uint32_t count) const
    {
        return untilNul(std::string(reinterpret_cast<const char*>(m_data + at), count));
    }

private:
    static std::uint64_t typeSize(std::uint16_t type)
    {
        switch (type) {
        case kTypeShort: return 2;
        case kTypeLong:
        case kTypeIfd:
        case 9: return 4;         // SLONG
        case 5: case 10: return 8; // RATIONAL, SRATIONAL
        default: return 1;
        }
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_big = false;
};

void readExif(const std::uint8_t* tiff, std::size_t size, JpegMetadata& out)
{
    TiffReader reader(tiff, size);
    std::uint32_t ifd0 = 0;
    if (!reader.header() || !reader.u32(4, ifd0))
        return;
    // Stays 0 when IFD0 has no usable pointer, and then the second walk is left out.
    std::uint32_t exifIfd = 0;
    // Serves both IFDs, so a field is found in either; when a tag occurs twice the later value
    // replaces the earlier, and the EXIF IFD comes after IFD0.
    auto fields = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::size_t at) {
        if (type == kTypeAscii) {
            if (tag == kTagImageDescription)
                out.imageDescription = reader.text(at, count);
            else if (tag == kTagSoftware)
                out.software = reader.text(at, count);
            else if (tag == kTagDateTimeOriginal)
                out.dateTimeOriginal = reader.text(at, count);
        } else if (tag == kTagExifIfd && (type == kTypeLong || type == kTypeIfd) && count == 1) {
            reader.u32(at, exifIfd);
        }
    };
    reader.ifd(ifd0, fields);
    // One level down, never further: a pointer back into IFD0 cannot make us go round.
    if (exifIfd != 0 && exifIfd != ifd0)
        reader.ifd(exifIfd, [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::size_t at) {
            if (tag != kTagExifIfd)
                fields(tag, type, count, at);
        });
}

std::string formatDateTime(const DateTime& t, char dateSeparator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d%c%02d%c%02d %02d:%02d:%02d", t.year, dateSeparator, t.month,
                  dateSeparator, t.day, t.hour, t.minute, t.second);
    return text;
}

std::optional<DateTime> parseDateTime(const std::string& text)
{
    DateTime t;
    char tail = 0;
    // %c catches whatever follows the seconds, so exactly 6 conversions means a full time and
    // nothing more. "2024-05-06 07:08:09" gives 6; with a trailing space it gives 7 and is
    // refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &tail) != 6)
        return std::nullopt;
    return t;
}

// Two such fields and a space make at most 2,049 bytes of program text, below the 4,096 that
// exifSegmentPayload allows for Software.
constexpr std::size_t kMaxFieldBytes = 1024;

// Labels are matched byte for byte, final space included; changing one makes comments already
// saved unreadable to parseSnapshotDescription.
const char* const kProgramLabel = "Program: ";
const char* const kPatientLabel = "Patient: ";
const char* const kViewLabel = "View: ";
const char* const kTakenLabel = "Taken: ";

} // namespace

// ---- writing ------------------------------------------------------------------------------------

std::vector<std::uint8_t> exifSegmentPayload(const JpegMetadata& metadata)
{
    // The limits keep the segment within kMaxJpegSegmentPayload: the texts take at most 60,000 +
    // 4,096 + 64 = 64,160 bytes, and headers, entries, NULs and padding add up to 92.
    const std::string description = cutUtf8(untilNul(metadata.imageDescription), 60000);
    const std::string software = cutUtf8(untilNul(metadata.software), 4096);
    const std::string taken = cutUtf8(untilNul(metadata.dateTimeOriginal), 64);
    if (description.empty() && software.empty() && taken.empty())
        return {};

    std::vector<Entry> ifd0;
    if (!description.empty())
        ifd0.push_back(asciiEntry(kTagImageDescription, description));
    if (!software.empty())
        ifd0.push_back(asciiEntry(kTagSoftware, software));
    // Four placeholder bytes, patched once the EXIF IFD's offset is known. The entry goes in last
    // because TIFF wants ascending tags, and places.back() counts on that.
    if (!taken.empty())
        ifd0.push_back({kTagExifIfd, kTypeLong, {0, 0, 0, 0}});

    TiffWriter tiff;
    tiff.bytes = {'I', 'I'};
    tiff.u16(42);
    // IFD0 begins right after this 8-byte header.
    tiff.u32(8);
    const std::vector<std::size_t> places = tiff.ifd(ifd0);
    if (!taken.empty()) {
        // The EXIF IFD starts where the writer now stands, so the offset is taken before the next
        // call adds bytes.
        tiff.put32At(places.back(), std::uint32_t(tiff.offset()));
        tiff.ifd({{kTagExifVersion, kTypeUndefined, {'0', '2', '3', '2'}}, asciiEntry(kTagDateTimeOriginal, taken)});
    }

    // The prefix stays out of tiff.bytes because TIFF offsets count from the "II"; inside, it
    // would make each offset 6 too large.
    std::vector<std::uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.bytes.begin(), tiff.bytes.end());
    return payload;
}

std::vector<std::uint8_t> commentSegmentPayload(const JpegMetadata& metadata)
{
    const std::string comment = cutUtf8(metadata.comment, kMaxJpegSegmentPayload);
    return std::vector<std::uint8_t>(comment.begin(), comment.end());
}

// ---- reading ------------------------------------------------------------------------------------

JpegMetadata readJpegMetadata(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        throw ImageError("The file is not a JPEG picture");
    JpegMetadata out;
    bool haveExif = false, haveComment = false;
    std::size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF)
            break; // damaged: what was read so far stands
        // A marker may be preceded by several 0xFF fill bytes.
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            break;
        const std::uint8_t marker = data[pos++];
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of scan
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (size - pos < 2)
            break;
        // The length is big-endian and includes its own two bytes: 00 07 means 5 bytes of payload.
        const std::size_t length = std::size_t(data[pos]) << 8 | data[pos + 1];
        if (length < 2 || size - pos < length)
            break;
        const std::uint8_t* payload = data + pos + 2;
        const std::size_t payloadSize = length - 2;
        // The first comment wins, even an empty one, which is why a flag and not the text
        // remembers it.
        if (marker == 0xFE && !haveComment) {
            out.comment.assign(reinterpret_cast<const char*>(payload), payloadSize);
            haveComment = true;
        } else if (marker == 0xE1 && !haveExif && payloadSize >= kExifHeaderSize &&
                   std::memcmp(payload, "Exif\0\0", kExifHeaderSize) == 0) {
            // APP1 also carries other data such as XMP, hence the signature test above. The flag
            // is set even if readExif found nothing, so a later EXIF segment is ignored.
            readExif(payload + kExifHeaderSize, payloadSize - kExifHeaderSize, out);
            haveExif = true;
        }
        pos += length;
    }
    return out;
}

JpegMetadata readJpegMetadataFile(const std::string& path)
{
    const auto bytes = detail::readFileBytes(path, kMaxJpegFileBytes);
    return readJpegMetadata(bytes.data(), bytes.size());
}

// ---- snapshots ----------------------------------------------------------------------------------

JpegMetadata describeSnapshot(const SnapshotDescription& d)
{
    // Line breaks must go before the texts are joined: parseSnapshotDescription finds each fact by
    // its line number, and an extra break would shift those that follow.
    auto field = [](const std::string& text) { return cutUtf8(oneLine(text), kMaxFieldBytes); };
    const std::string program = field(d.program) + " " + field(d.version);
    const std::string patient = field(d.patient);
    const std::string view = field(d.view);
    const std::string taken = formatDateTime(d.taken, '-');

    JpegMetadata m;
    m.comment = std::string(kSnapshotNotice) + "\n" + kProgramLabel + program + "\n" + kPatientLabel + patient +
                "\n" + kViewLabel + view + "\n" + kTakenLabel + taken + "\n";
    m.imageDescription = std::string(kSnapshotNotice) + ". " + kPatientLabel + patient + "; " + kViewLabel + view +
                         "; " + kTakenLabel + taken + "; " + kProgramLabel + program;
    m.software = program;
    // EXIF separates the date with colons, while parseDateTime expects the dashes used in the
    // comment.
    m.dateTimeOriginal = formatDateTime(d.taken, ':');
    return m;
}

std::optional<SnapshotDescription> parseSnapshotDescription(const JpegMetadata& metadata)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < metadata.comment.size()) {
        // A last line without a line break makes find return npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(metadata.comment.find('\n', start), metadata.comment.size());
        lines.push_back(metadata.comment.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 5 || lines[0] != kSnapshotNotice)
        return std::nullopt;
    auto value = [&](std::size_t i, const char* label) -> std::optional<std::string> {
        // Searching backwards from position 0 can only match at the start, so a label later in the
        // line does not count.
        if (lines[i].rfind(label, 0) != 0)
            return std::nullopt;
        return lines[i].substr(std::strlen(label));
    };
    const auto program = value(1, kProgramLabel);
    const auto patient = value(2, kPatientLabel);
    const auto view = value(3, kViewLabel);
    const auto taken = value(4, kTakenLabel);
    if (!program || !patient || !view || !taken)
        return std::nullopt;
    const auto time = parseDateTime(*taken);
    if (!time)
        return std::nullopt;
    SnapshotDescription d;
    // The last space separates the version, since program names may contain spaces: "My Program
    // 2.4.0" gives "My Program" and "2.4.0". This holds as long as the version has no space
    // itself.
    const std::size_t space = program->rfind(' ');
    d.program = space == std::string::npos ? *program : program->substr(0, space);
    d.version = space == std::string::npos ? std::string() : program->substr(space + 1);
    d.patient = *patient;
    d.view = *view;
    d.taken = *time;
    return d;
}

} // namespace orvo
