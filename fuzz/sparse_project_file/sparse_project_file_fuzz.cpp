// Loads arbitrary bytes as the start of a project file of 4 GiB and more, opened by its name as
// the program opens a project: the bytes are written to a file that then grows by a hole of 4 GiB
// (sparse, so it takes no disk space). Read from memory, a length the file claims can never be
// more than the input holds and is refused as past the end; here every 32-bit length fits in the
// file, so the loader's own limits on what it allocates and reads are what is fuzzed.
#include "../project_fuzz.h"

#include <QDir>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr off_t kHole = off_t(1) << 32;

// One file per fuzzing process, rewritten for every input and removed at exit.
class SparseFile {
public:
    SparseFile()
        : m_path(QDir::temp().filePath(QString("orvo-fuzz-%1.cnt").arg(::getpid())))
    {
    }
    ~SparseFile() { std::remove(m_path.toLocal8Bit().constData()); }

    const QString& Write(const std::uint8_t* data, std::size_t size)
    {
        const int fd = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            fail("open");
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0)
                fail("write");
            done += std::size_t(n);
        }
        if (::ftruncate(fd, off_t(size) + kHole) != 0)
            fail("ftruncate");
        ::close(fd);
        return m_path;
    }

private:
    [[noreturn]] void fail(const char* what) const
    {
        std::perror(what);
        std::abort(); // the fuzzer cannot go on without its file
    }

    QString m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SparseFile file;
    const QString& path = file.Write(data, size);
    return orvo::fuzz::fuzzProject([&](orvo::TOrvoViews& views) {
        try {
            views.LoadProjectFile(path);
            return true;
        } catch (const orvo::EOrvoError&) {
            return false;
        }
    });
}
