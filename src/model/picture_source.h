#pragma once
// Where the model gets its named default pictures from. The program's picture repository sits
// above the model, so it hands the model an adapter of this interface; tests hand it a fake.
#include "image/bitmap.h"

#include <optional>
#include <string>

namespace orvo {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture of that name, or nothing when the source has no such picture.
    virtual std::optional<Bitmap> Picture(const std::string& name) const = 0;
};

} // namespace orvo
