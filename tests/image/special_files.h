#pragma once
// Paths that name something other than a regular file, for the readers' tests, and a way to run
// a read that might wait forever on a FIFO without the test waiting with it.
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvo::test {

struct SpecialFile {
    const char* kind;
    std::string path;
};

// A new empty folder under the system's temporary folder (left for the system to clean).
inline std::string makeTempFolder()
{
    std::string name = (std::filesystem::temp_directory_path() / "orvo-special-XXXXXX").string();
    return ::mkdtemp(name.data()) ? name : std::string();
}

// A FIFO, a socket and a folder inside `folder`, and /dev/zero; each named like a picture or
// project so that nothing is refused by its name.
inline std::vector<SpecialFile> makeSpecialFiles(const std::string& folder, const std::string& suffix)
{
    std::vector<SpecialFile> files;
    const std::string fifo = folder + "/fifo" + suffix;
    if (::mkfifo(fifo.c_str(), 0600) == 0)
        files.push_back({"FIFO", fifo});
    const std::string socketPath = folder + "/socket" + suffix;
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (s >= 0 && socketPath.size() < sizeof address.sun_path) {
        socketPath.copy(address.sun_path, socketPath.size());
        if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            files.push_back({"socket", socketPath});
    }
    if (s >= 0)
        ::close(s);
    const std::string subfolder = folder + "/folder" + suffix;
    std::filesystem::create_directory(subfolder);
    files.push_back({"folder", subfolder});
    files.push_back({"device", "/dev/zero"});
    return files;
}

// Runs `read` on a thread of its own and waits for it at most `limit`. Should it still be waiting
// then (blocked opening a FIFO), a writer opens and closes every FIFO in `fifos` so that it ends,
// and false is returned: the test fails instead of hanging.
inline bool finishesWithin(std::chrono::milliseconds limit, const std::vector<SpecialFile>& fifos,
                           const std::function<void()>& read)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread reader([&] {
        read();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    bool inTime = false;
    {
        std::unique_lock lock(mutex);
        inTime = finished.wait_for(lock, limit, [&] { return done; });
    }
    if (!inTime)
        for (const SpecialFile& file : fifos) {
            struct stat info {};
            if (::stat(file.path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
                const int fd = ::open(file.path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    reader.join();
    return inTime;
}

} // namespace orvo::test
