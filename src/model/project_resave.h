#pragma once
// Saving a project file again without decoding its pictures, as `orvo-project resave` does: the
// project is read as the program reads it, except that each picture block is only checked (its
// PNG structure and CRCs, and its SHA-256 taken) and then written again, the very bytes checked.
// The program's own Load still decodes every picture.
#include "image/bitmap.h"

#include <QString>

#include <map>

namespace orvo {

class TOrvoContour;
class TOrvoViews;
struct PictureJob;

// A picture block's PNG bytes as they were checked, and where they lie in the file they were read
// from (with their digest).
struct PassedPicture {
    EncodedBytes bytes;
    EncodingLocation where;
};
// The pictures of a project read without decoding them, by contour.
using PassedPictures = std::map<const TOrvoContour*, PassedPicture>;

// Reads `fileName` into `views` (reset by the caller) as ReadProjectFile does, but the pictures
// go into `pictures` instead of the contours. Throws EOrvoError as the load does, ImageError for a
// picture block whose PNG structure is damaged.
void ReadProjectFilePassingPictures(TOrvoViews& views, const QString& fileName, PassedPictures& pictures);
// Writes the project as WriteProjectFile does, a contour in `pictures` with those bytes.
void WriteProjectFilePassingPictures(const TOrvoViews& views, const QString& fileName, const PassedPictures& pictures);

// Reads the rest of a picture block's bytes, checks their structure and sets `job.passed` to
// them and where they lie, with their digest; a failure is kept in `job.error`. For a job read
// from a file.
void CheckPictureJob(PictureJob& job) noexcept;

// `in` read and written to `out` with its pictures copied.
void ResaveProjectFile(const QString& in, const QString& out);

} // namespace orvo
