/*
 * Writes named byte buffers into a new ZIP through libzip. Entries are only registered in the
 * loop; zip_close does the compressing and writing, so a failure to write the file shows up there.
 */
#include "zip_writer.h"

#include <zip.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace artgen {
namespace {

// 2024-01-01 00:00 UTC: any fixed time will do; it only has to be the same on every build.
constexpr time_t kFixedTime = 1704067200;

// Reads the message from the archive, so the archive must still be open when this is called.
[[noreturn]] void fail(zip_t* archive, const std::string& what)
{
    throw std::runtime_error(what + ": " + zip_strerror(archive));
}

} // namespace

void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        // Without an archive to ask, the error code is turned into text through a temporary
        // zip_error_t. The text is copied before zip_error_fini releases it.
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const std::string message = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        throw std::runtime_error("cannot create " + path.toStdString() + ": " + message);
    }
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffers when the archive is closed; `entries` outlives that.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            fail(archive, "cannot add " + name.toStdString());
        // On success the archive owns the source; on failure it is still ours to free. A name that
        // is already present fails, as ZIP_FL_OVERWRITE is not given.
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(archive, "cannot add " + name.toStdString());
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0
            || zip_file_set_mtime(archive, zip_uint64_t(index), kFixedTime, 0) < 0)
            fail(archive, "cannot set up " + name.toStdString());
    }
    if (zip_close(archive) < 0) {
        // A failed close leaves the archive open, and zip_discard frees it together with its
        // message, so the text is copied first.
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + message);
    }
}

} // namespace artgen
