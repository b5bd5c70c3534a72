/*
 * Opens a ZIP held in memory through libzip and hands out single entries as byte vectors. The
 * constructor either leaves an open handle in m_zip or throws; a default-constructed archive keeps
 * it null, which contains answers with false and read with an error. Inside read, the entry is
 * looked up, its recorded size is checked, and the data is then inflated and held against that
 * size.
 */
#include "skin/picture_archive.h"

#include "image/errors.h"

#include <zip.h>

#include <memory>

namespace orvo {

namespace {

// No picture entry may claim more than this; a damaged directory cannot make us allocate more.
constexpr zip_uint64_t kMaxEntryBytes = 512ull * 1024 * 1024;

std::string errorText(zip_error_t* error)
{
    return zip_error_strerror(error);
}

[[noreturn]] void entryError(const std::string& name, const std::string& why)
{
    throw ImageError("The picture " + name + " of the built-in archive cannot be read: " + why);
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

PictureArchive::PictureArchive(const void* data, std::size_t size)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source) {
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // On success the archive owns the source; on failure ownership stays here, so it must be
        // freed by hand.
        if (!m_zip)
            zip_source_free(source);
    }
    if (!m_zip) {
        // The text belongs to the error object, so it is copied out before zip_error_fini releases
        // it.
        const std::string why = errorText(&error);
        zip_error_fini(&error);
        throw ImageError("The built-in picture archive cannot be opened: " + why);
    }
    zip_error_fini(&error);
}

PictureArchive::~PictureArchive()
{
    if (m_zip)
        zip_discard(m_zip); // read-only: nothing to write back; also frees the source
}

bool PictureArchive::contains(const std::string& entryName) const
{
    return m_zip && zip_name_locate(m_zip, entryName.c_str(), 0) >= 0;
}

std::vector<std::uint8_t> PictureArchive::read(const std::string& entryName) const
{
    if (!m_zip)
        entryError(entryName, "there is no archive");
    const zip_int64_t index = zip_name_locate(m_zip, entryName.c_str(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) < 0)
        entryError(entryName, "no such entry");
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxEntryBytes)
        entryError(entryName, "the entry is too large");
    // The unique_ptr closes the entry on each throw below as well as on return.
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip, zip_uint64_t(index), 0));
    if (!file)
        entryError(entryName, zip_strerror(m_zip));
    std::vector<std::uint8_t> bytes(stat.size);
    zip_uint64_t done = 0;
    // A read may return less than asked, so the counts add up: with 100 bytes recorded, reads of
    // 60 and 40 end the loop. An empty entry skips it and still reaches the check below.
    while (done < stat.size) {
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + done, stat.size - done);
        if (got < 0)
            entryError(entryName, zip_file_strerror(file.get()));
        if (got == 0)
            entryError(entryName, "the entry ends early");
        done += zip_uint64_t(got);
    }
    // Reading past the end makes libzip check the CRC of the whole entry.
    std::uint8_t extra;
    const zip_int64_t beyond = zip_fread(file.get(), &extra, 1);
    if (beyond < 0)
        entryError(entryName, zip_file_strerror(file.get()));
    if (beyond > 0)
        entryError(entryName, "the entry is longer than recorded");
    return bytes;
}

} // namespace orvo
