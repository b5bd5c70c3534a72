#pragma once
// How much memory a project may take to open: at most half of the machine's physical memory, so
// that a small file whose pictures decode to many gigabytes is refused before any pixel memory is
// taken, while real projects of large camera photos still open.
#include "image/errors.h"

#include <cstdint>

namespace orvo {

// The machine's physical memory in bytes.
std::uint64_t MachineMemoryBytes();
// For tests only: the figure MachineMemoryBytes reports; 0 goes back to the real one.
void SetMachineMemoryForTests(std::uint64_t bytes);

// Throws ETooLargeToOpen "This project needs … of memory to open; this computer has …." when
// `neededBytes` is more than half of the machine's memory.
void CheckMemoryToOpen(std::uint64_t neededBytes);

// A project that is whole but needs more memory than this computer can give it.
class ETooLargeToOpen : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

} // namespace orvo
