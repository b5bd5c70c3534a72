// Feeds arbitrary bytes to the vector-object reader. Bad bytes must give ObjectFormatError and
// nothing else; good bytes must survive a write and a second read unchanged, scale included.
#include "platform/surface/vector_object_format.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orvo::AnnotationContent content;
    try {
        content = orvo::readAnnotationContent(std::span(data, size));
    } catch (const orvo::ObjectFormatError&) {
        return 0;
    }
    const auto bytes = orvo::writeAnnotationContent(content);
    if (orvo::readAnnotationContent(bytes) != content)
        std::abort();
    return 0;
}
