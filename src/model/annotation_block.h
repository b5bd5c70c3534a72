#pragma once
// A view's annotation block — the bytes the project file keeps for the view's markers — is either
// in our own vector-object format (written by the drawing surface, recognised by its header) or
// the bytes of another program that wrote the project. The model keeps either kind as it is; only
// ours can be shown. Header only, so the surface's byte format and the tools share the header
// without linking the model.
#include <algorithm>
#include <cstdint>
#include <span>

namespace orvo {

// The first bytes of every block in our format.
inline constexpr std::uint8_t kAnnotationBlockMagic[8] = {'O', 'R', 'V', 'O', 'V', 'O', 'B', 'J'};

enum class AnnotationBlockKind {
    Empty,   // no bytes: no markers
    Orvo,    // our format (possibly damaged: only reading it tells)
    Foreign, // anything else: another program's markers, kept but not shown
};

inline AnnotationBlockKind ClassifyAnnotationBlock(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return AnnotationBlockKind::Empty;
    const bool ours = bytes.size() >= sizeof kAnnotationBlockMagic &&
                      std::equal(std::begin(kAnnotationBlockMagic), std::end(kAnnotationBlockMagic), bytes.begin());
    return ours ? AnnotationBlockKind::Orvo : AnnotationBlockKind::Foreign;
}

} // namespace orvo
