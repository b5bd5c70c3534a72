#pragma once
// The project file on disk. Saving never damages the previous file: the new content goes to an
// unnamed file in the target's folder (O_TMPFILE), is forced to disk, gets a temporary name only
// right before it is renamed over the old one, so after any failure the old file is exactly as it
// was and a save killed at any moment leaves nothing incomplete in sight. Where the file system
// has no unnamed files, the temporary file is named from the start; one left behind by a killed
// save is removed by the next save of the same file.
// The new file keeps the old one's permission bits, and its owner and group where the process may
// set them. Where the folder lets the file be written but no file be created or renamed, the file
// is written in place with a copy of its old content kept until the new one is on disk
// (file_io_in_place.h). A symbolic link is written through; a dangling one gets its file made.
#include "model/byte_stream.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo {

namespace detail {
class InPlaceWrite;
}

// The system calls of a save, in the order they happen; tests make one of them fail.
enum class FileOperation { CreateUnnamed, Create, Write, Sync, Link, Rename, Truncate };
// Returns 0 to let the call run, or an errno value to make it fail as the system would.
using FileFaultHook = std::function<int(FileOperation)>;
// For tests only: installed for the whole process; an empty hook removes it.
void SetFileFaultHook(FileFaultHook hook);

class AtomicFileWriter : public ByteSink {
public:
    // Creates the temporary file beside `fileName`. Throws EOrvoError.
    explicit AtomicFileWriter(const QString& fileName);
    // Without Commit the temporary file is removed and the target is untouched.
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) override; // throws EOrvoError
    // Flushes to disk and puts the new file in place of the old one. Throws EOrvoError.
    void Commit();
    // After Commit: the file now in place (offset, length and digest unset), unless its status
    // could not be read.
    std::optional<EncodingInFile> Written() const { return m_writtenFile; }

private:
    [[noreturn]] void fail(int error);
    void discard() noexcept;
    void createTemporary();
    void linkTemporary();
    void keepOwnerAndMode() noexcept;
    bool mayWriteInPlace(int error) const;
    void startInPlace();
    void replaceInPlaceFromTemporary();
    void startWriteback() noexcept;
    void noteWrittenFile(int fd) noexcept;

    QString m_fileName;   // as the caller named it, for messages
    QByteArray m_target;  // where the file goes (a symbolic link is followed)
    QByteArray m_temp;    // the temporary file's name once it has one
    int m_fd = -1;
    std::uint64_t m_written = 0;
    std::uint64_t m_writebackFrom = 0;
    std::unique_ptr<detail::InPlaceWrite> m_inPlace; // when the file is written where it is
    std::optional<EncodingInFile> m_writtenFile;
};

// Whether the file (through symbolic links) holds exactly the bytes `write` writes: the unchanged
// project is compared with its file before anything is written, and nothing is. Bytes handed over
// by where they lie in a file (WriteStored) match only where they lie in this very file, unchanged
// since, at the same place, and still with their digest. Reads only; false when the file cannot
// be read.
bool FileHolds(const QString& fileName, const std::function<void(ByteSink&)>& write);

class FileSource : public ByteSource {
public:
    // Opens the file for reading. Throws EOrvoError "Cannot open file ...".
    explicit FileSource(const QString& fileName);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t Read(std::uint8_t* data, std::size_t size) override;
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const override;
    // Counted from the size the file had when it was opened.
    std::uint64_t Remaining() const override { return m_size - m_position; }
    std::uint64_t Position() const override { return m_position; }
    void Seek(std::uint64_t position) override; // throws EOrvoError
    const EncodingInFile* Origin() const override { return &m_origin; }

private:
    QString m_fileName;
    EncodingInFile m_origin;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
};

} // namespace orvo
