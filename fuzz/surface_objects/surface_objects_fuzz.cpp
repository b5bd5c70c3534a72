// Feeds arbitrary bytes to the vector-object reader. Bad bytes must give ObjectFormatError and
// nothing else; good bytes must survive a write and a second read unchanged.
#include "platform/surface/vector_object_format.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<orvo::VectorObject> objects;
    try {
        objects = orvo::readVectorObjects(std::span(data, size));
    } catch (const orvo::ObjectFormatError&) {
        return 0;
    }
    const auto bytes = orvo::writeVectorObjects(objects);
    if (orvo::readVectorObjects(bytes) != objects)
        std::abort();
    return 0;
}
