// Sparse project files whose first values claim gigabytes: how long the refusal takes and how far
// the resident memory rises meanwhile. Each claim must be refused from its length alone, in well
// under 0.1 s and 50 MB.
#include "memory_probe.h"
#include "bench_timing.h"

#include "model/orvo_views.h"
#include "model/value_stream.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The magic and the version 516.0.
const Bytes kStart = {0x06, 0x08, 'T', 'o', 's', 'k', 'O', 'r', 'v', 'o', 0x05, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x08, 0x40};

// The left operand is taken by value, so kStart stays unchanged and can begin several cases.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One sparse file: its label in the table, the bytes really written, and the length the file is
// then extended to.
struct Case {
    const char* what;
    Bytes start;
    std::uint64_t apparentSize;
};

} // namespace

int main()
{
    using namespace orvo;
    // The files must be long enough to hold what they claim, otherwise a refusal could rest on the
    // file simply being too short. The length bytes FF FF FF 7F, lowest first, claim 0x7FFFFFFF
    // bytes; the 4096 more leave room for the bytes before the text. The wide claims count
    // 0xFFFFFFFF characters of two bytes, hence the doubling.
    const std::uint64_t twoGB = 0x7FFFFFFFull + 4096;
    const std::uint64_t nineGB = 2 * 0xFFFFFFFFull + 4096;
    const std::vector<Case> cases = {
        {"magic of 2 GB", Bytes{vaLString, 0xFF, 0xFF, 0xFF, 0x7F}, twoGB},
        {"wide magic of 4 G characters", Bytes{vaWString, 0xFF, 0xFF, 0xFF, 0xFF}, nineGB},
        {"UTF-8 patient name of 2 GB", kStart + Bytes{vaUTF8String, 0xFF, 0xFF, 0xFF, 0x7F}, twoGB},
        {"wide patient name of 4 G characters", kStart + Bytes{vaWString, 0xFF, 0xFF, 0xFF, 0xFF}, nineGB},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.cnt");
    std::printf("%-40s %12s %14s  %s\n", "claim", "refused in", "memory rise", "message");
    for (const Case& c : cases) {
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 1;
            file.write(reinterpret_cast<const char*>(c.start.data()), qint64(c.start.size()));
            // Extends the file without writing the gap, so gigabytes of apparent size need little
            // disk space where the file system supports sparse files. The end of this block closes
            // the file before it is loaded.
            file.resize(qint64(c.apparentSize));
        }
        std::string message;
        // Taken before the sampler starts, so the rise printed is the peak over all five rounds
        // less this level, while the time is that of the fastest round alone.
        const std::size_t before = bench::residentBytes();
        bench::PeakSampler peak;
        const double ms = bench::bestMilliseconds(5, [&] {
            TOrvoViews views(1920, 1080);
            views.Reset();
            try {
                // "loaded" in the message column marks a claim that was accepted; a refusal shows
                // the text of its exception. The message kept is that of the last round.
                views.LoadProjectFile(path);
                message = "loaded";
            } catch (const std::exception& e) {
                message = e.what();
            }
        });
        const std::size_t rise = peak.stop() - before;
        std::printf("%-40s %9.3f ms %11.1f MB  %s\n", c.what, ms, double(rise) / (1 << 20), message.c_str());
    }
    return 0;
}
