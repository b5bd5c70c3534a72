/*
 * Compares the memory a project needs with half of the machine's physical memory and throws a
 * readable message when it is too much.
 */
#include "model/memory_budget.h"

#include "image/errors.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <unistd.h>

namespace orvo {

namespace {
std::atomic<std::uint64_t> g_machineMemoryForTests{0};

QString sizeText(std::uint64_t bytes)
{
    // The C locale gives the same text on every machine; units step by 1024, so 1610612736 bytes
    // read as "1.5 GB".
    return QLocale::c().formattedDataSize(qint64(bytes), 1, QLocale::DataSizeTraditionalFormat);
}
} // namespace

std::uint64_t MachineMemoryBytes()
{
    if (const std::uint64_t forTests = g_machineMemoryForTests.load())
        return forTests;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX; // unknown: nothing is refused for it
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}

void SetMachineMemoryForTests(std::uint64_t bytes)
{
    g_machineMemoryForTests = bytes;
}

void CheckMemoryToOpen(std::uint64_t neededBytes)
{
    const std::uint64_t machine = MachineMemoryBytes();
    // Exactly half still passes: with 16 GiB, a need of 8 GiB opens and one byte more is refused.
    if (neededBytes <= machine / 2)
        return;
    throw ETooLargeToOpen(QString("This project needs %1 of memory to open; this computer has %2.")
                         .arg(sizeText(neededBytes), sizeText(machine))
                         .toStdString());
}

} // namespace orvo
