#pragma once
// The last resort of a save, for a folder where the file may be written but no file created or
// renamed (a shared practice folder, a sticky folder): the new content goes into the file itself.
// First a complete copy of the old content goes to the user's cache folder and to disk, then the
// new bytes into the file; on any failure the old bytes go back from the copy. The copy is removed
// once the file holds the new content, or the old one again.
#include "model/file_io.h"

#include <QByteArray>

#include <cstdint>
#include <string>

namespace orvo::detail {

// A failed system call, with its errno.
struct SystemError {
    int error;
};

// For the save's steps: the error the test hook injects for this call, or 0.
int injectedError(FileOperation operation);

class InPlaceWrite {
public:
    // Copies the old content away and opens `target` for writing. Throws SystemError.
    explicit InPlaceWrite(const QByteArray& target);
    // Unless finished, the old content goes back.
    ~InPlaceWrite();
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

    void Write(const std::uint8_t* data, std::size_t size); // throws SystemError
    // Cuts the file to what was written and forces it to disk. Throws SystemError.
    void Finish();
    // Puts the old content back; the text to add to the error message (where the old content is
    // kept when even that failed), or empty.
    std::string Restore() noexcept;

private:
    QByteArray m_target;
    QByteArray m_copy;
    std::uint64_t m_oldSize = 0;
    std::uint64_t m_written = 0;
    int m_fd = -1;
    bool m_done = false;
};

} // namespace orvo::detail
