#pragma once
// The last resort of a save, for a folder where the file may be written but no file created or
// renamed (a shared practice folder, a sticky folder): the new content goes into the file itself.
// First a complete copy of the old content goes to the user's cache folder and to disk, with a
// record of whose copy it is and its digest; then the new bytes go into the file. On any failure
// the old bytes go back from the copy. The copy and its record are removed once the file holds the
// new content, or the old one again. A save killed while the file is half written leaves both, so
// that the next start, or the next load of that file, finds them (interrupted_save.h).
//
// In the cache folder, for a copy named <file>.<id>:
//   <file>.<id>.copying    the copy while it is being made (the target is untouched then)
//   <file>.<id>.record     whose copy it is: written and on disk before the copy gets its name
//   <file>.<id>.previous   the complete copy, before the target is touched
// The save holds a lock on the copy for as long as it runs, so another program's running save is
// never taken for a killed one.
#include "model/file_io.h"
#include "model/stored_encoding.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvo::detail {

// A failed system call, with its errno.
struct SystemError {
    int error;
};

// For the save's steps: the error the test hook injects for this call, or 0.
int injectedError(FileOperation operation);

// Where the file's bytes go: through every symbolic link, also to a file a dangling link names.
QByteArray resolvedTarget(const QString& fileName);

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
    void makeCopy(int old);

    QByteArray m_target;
    QByteArray m_stem; // the copy's name in the cache folder, without its ending
    std::uint64_t m_oldSize = 0;
    std::uint64_t m_written = 0;
    int m_fd = -1;
    int m_copyFd = -1; // open and locked while the save runs
    bool m_done = false;
};

// A complete copy of a file's content from before an in-place save, found in the cache folder.
struct KeptCopy {
    QByteArray target; // the file the save was writing
    QByteArray copy;   // the copy
    QByteArray record;
    std::uint64_t size = 0;
    Sha256Digest digest{};
    bool intact = false; // the copy still has its size and digest
};

// The kept copies of no running save (of `target` only, unless empty), each locked until the
// callback returns; what is left over from a save killed before its copy was complete, or from a
// copy removed before its record, is removed on the way.
// `check`: whether the copy's digest is checked (its size always is).
void ForEachKeptCopy(const QByteArray& target, const std::function<void(const KeptCopy&)>& visit, bool check = true);
// Removes a kept copy and then its record.
void RemoveKeptCopy(const KeptCopy& kept) noexcept;
// After a good save of `target`: every older kept copy of it goes.
void RemoveKeptCopiesOf(const QByteArray& target) noexcept;

} // namespace orvo::detail
