/*
 * Copies a project while keeping its pictures' PNG bytes unchanged. The read runs CheckPictureJob
 * on worker threads and rethrows its job.error in file order, filling a map from contour to
 * checked bytes. That map is keyed by contour addresses, so one TOrvoViews must serve both the
 * read and the write.
 */
#include "model/project_resave.h"

#include "model/orvo_views.h"
#include "model/picture_block.h"
#include "model/stored_encoding.h"
#include "image/png_structure.h"

#include "image/errors.h"

#include <memory>

namespace orvo {

void CheckPictureJob(PictureJob& job) noexcept
{
    if (job.png.empty())
        return;
    try {
        if (!job.origin)
            throw EOrvoError("A picture can be passed through only from a file");
        const std::size_t head = job.png.size();
        job.png.resize(std::size_t(job.size));
        // With 64 of 1000 bytes already held, 936 are read from offset + 64; a shorter read is an
        // error.
        if (job.source->ReadAt(job.offset + head, job.png.data() + head, job.png.size() - head) != job.png.size() - head)
            throw EReadError();
        checkPngStructure(job.png.data(), job.png.size());
        auto where = std::make_shared<EncodingInFile>(*job.origin);
        where->offset = job.offset;
        where->length = job.png.size();
        where->sha256 = Sha256(job.png.data(), job.png.size());
        job.passedFrom = std::move(where);
        // Moved last, since the length and digest above are taken from job.png.
        job.passedBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(job.png));
    } catch (...) {
        job.error = std::current_exception();
    }
}

void ResaveProjectFile(const QString& in, const QString& out)
{
    // The project as the tool bar loads it: a fresh project, reset, then read.
    TOrvoViews views(1920, 1080);
    views.Reset();
    PassedPictures pictures;
    views.BeginUpdate();
    try {
        ReadProjectFilePassingPictures(views, in, pictures);
    } catch (...) {
        views.EndUpdate();
        throw;
    }
    views.EndUpdate();
    WriteProjectFilePassingPictures(views, out, pictures);
}

} // namespace orvo
