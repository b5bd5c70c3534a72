#pragma once
// The body of the project-file fuzz targets: a file that loads must compose without trouble and
// must survive a save and a second load unchanged. The targets differ in how the bytes reach the
// loader.
#include "model/orvo_views.h"
#include "model/picture_source.h"
#include "model/project_file.h"
#include "image/errors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orvo::fuzz {

class NoPictures : public PictureSource {
public:
    std::optional<Bitmap> Picture(const std::string& name) const override
    {
        if (name == "NotAvailable")
            return Bitmap(16, 12);
        return std::nullopt;
    }
};

inline std::unique_ptr<TOrvoViews> newProject()
{
    auto views = std::make_unique<TOrvoViews>(1920, 1080);
    views->LoadDefaults(NoPictures());
    views->SetMessageHandler([](const QString&) {});
    views->Reset();
    return views;
}

inline bool loadFromMemory(TOrvoViews& views, const std::uint8_t* data, std::size_t size)
{
    MemorySource source({data, size});
    try {
        ReadProject(views, source, "fuzz.cnt");
        return true;
    } catch (const EOrvoError&) {
        return false;
    }
}

inline std::vector<std::uint8_t> save(const TOrvoViews& views)
{
    MemorySink sink;
    WriteProject(views, sink);
    return sink.Bytes();
}

// `load(views)` reads the input into a reset project and says whether it loaded.
template <typename Load>
int fuzzProject(Load load)
{
    auto views = newProject();
    if (!load(*views))
        return 0;

    for (TOrvoViewType type : kAllViewTypes) {
        try {
            views->Views(type)->ContoursImages(true, true);
            views->Views(type)->CurrentImage();
        } catch (const EAbort&) {
            // pictures of different sizes: refused with a message, as it should be
        }
    }

    const std::vector<std::uint8_t> first = save(*views);
    auto again = newProject();
    if (!loadFromMemory(*again, first.data(), first.size()))
        std::abort(); // what we wrote we must read
    if (save(*again) != first)
        std::abort(); // and a second round trip changes nothing
    return 0;
}

} // namespace orvo::fuzz
