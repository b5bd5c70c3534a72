#pragma once
// The byte format of the surface's vector objects: what a view keeps as its annotation stream in
// the project file. Our own compact format:
//
//   magic "ORVOVOBJ", u16 version (2 or 3), [version 3: u8 has-scale, then when 1 an f64 scale],
//   u32 object count, then per object:
//   u8 kind, u32 style, u8 memoHasBitmap, u32 memoBorderColor, u8 softShadow,
//   i32 left, top, width, height, u8 labelPosition, u32 fontStyle, i32 fontHeight,
//   string fontName, string text, picture
//   where string = u32 byte count + bytes, picture = i32 width, i32 height, u8 hasAlpha,
//   then width × height × 4 bytes RGBA. All integers little-endian.
//
// Version 2 keeps the text and the font name as UTF-8, so a note in any language survives.
// Version 1 (the first streams we wrote) kept them in a single-byte code page; it is read as
// Latin-1. Version 3 adds the view's scale (millimetres per surface-picture pixel, an IEEE 754
// double), finite and above 0. A stream is written as version 2 while it carries no scale, so that
// a view nobody measured reads in the releases before version 3 too; with a scale, as version 3.
//
// The bytes come from project files that may be damaged: the reader checks every count against
// the bytes that are left before it allocates anything, and throws ObjectFormatError.
#include "image/errors.h"
#include "model/annotation_block.h"
#include "platform/surface/vector_object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvo {

class ObjectFormatError : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

// Limits of what a stream may hold, whatever its bytes claim.
inline constexpr std::uint32_t kMaxVectorObjects = 100'000;
inline constexpr std::uint32_t kMaxObjectTextBytes = 1'000'000;
inline constexpr int kMaxObjectSide = 1'000'000; // of an object's box, in pixels

inline constexpr std::uint16_t kVectorObjectFormatVersion = 2;
inline constexpr std::uint16_t kScaledObjectFormatVersion = 3;

// Everything a view's annotation stream of our format holds.
struct AnnotationContent {
    std::vector<VectorObject> objects;
    std::optional<double> mmPerPixel; // the view's scale, when it was measured

    friend bool operator==(const AnnotationContent&, const AnnotationContent&) = default;
};

// A scale is written only when it is usable (finite and above 0); any other is left out.
std::vector<std::uint8_t> writeAnnotationContent(const AnnotationContent& content);
// Reads a whole stream of any of our versions; an empty stream holds nothing. Throws
// ObjectFormatError as readVectorObjects does, also for a scale that is not usable.
AnnotationContent readAnnotationContent(std::span<const std::uint8_t> bytes);

// The objects alone (no scale: version 2).
// Texts that are not valid UTF-8 are written with each stray byte taken as a Latin-1 character,
// so whatever was put into an object can be read back.
std::vector<std::uint8_t> writeVectorObjects(std::span<const VectorObject> objects);

// Reads a whole stream. An empty stream (no bytes at all) holds no objects. Throws
// ObjectFormatError for anything that is not a complete, valid stream of this format (bytes of
// another program included: ClassifyAnnotationBlock tells those apart first).
// The objects of a stream of any version (a scale it holds is checked but not returned).
std::vector<VectorObject> readVectorObjects(std::span<const std::uint8_t> bytes);

// The version a stream of our format gives in its header; 0 when it is too short to give one.
std::uint16_t vectorObjectStreamVersion(std::span<const std::uint8_t> bytes);

} // namespace orvo
