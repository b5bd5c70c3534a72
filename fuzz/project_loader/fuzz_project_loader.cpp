// Loads arbitrary bytes as a project file. A file that loads must compose without trouble and
// must survive a save and a second load unchanged.
#include "model/orvo_views.h"
#include "model/picture_source.h"
#include "model/project_file.h"
#include "image/errors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class NoPictures : public orvo::PictureSource {
public:
    std::optional<orvo::Bitmap> Picture(const std::string& name) const override
    {
        if (name == "NotAvailable")
            return orvo::Bitmap(16, 12);
        return std::nullopt;
    }
};

std::unique_ptr<orvo::TOrvoViews> newProject()
{
    auto views = std::make_unique<orvo::TOrvoViews>(1920, 1080);
    views->LoadDefaults(NoPictures());
    views->SetMessageHandler([](const QString&) {});
    views->Reset();
    return views;
}

bool load(orvo::TOrvoViews& views, const std::uint8_t* data, std::size_t size)
{
    orvo::MemorySource source({data, size});
    try {
        orvo::ReadProject(views, source, "fuzz.cnt");
        return true;
    } catch (const orvo::EOrvoError&) {
        return false;
    }
}

std::vector<std::uint8_t> save(const orvo::TOrvoViews& views)
{
    orvo::MemorySink sink;
    orvo::WriteProject(views, sink);
    return sink.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto views = newProject();
    if (!load(*views, data, size))
        return 0;

    for (orvo::TOrvoViewType type : orvo::kAllViewTypes) {
        try {
            views->Views(type)->ContoursImages(true, true);
            views->Views(type)->CurrentImage();
        } catch (const orvo::EAbort&) {
            // pictures of different sizes: refused with a message, as it should be
        }
    }

    const std::vector<std::uint8_t> first = save(*views);
    auto again = newProject();
    if (!load(*again, first.data(), first.size()))
        std::abort(); // what we wrote we must read
    if (save(*again) != first)
        std::abort(); // and a second round trip changes nothing
    return 0;
}
