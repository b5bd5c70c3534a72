// Loads arbitrary bytes as a project file from memory.
#include "../project_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return orvo::fuzz::fuzzProject(
        [&](orvo::TOrvoViews& views) { return orvo::fuzz::loadFromMemory(views, data, size); });
}
