#pragma once
// What the model tests share: a picture source that serves made-up pictures by name, pictures of
// a given size and colour, a project built the way the main window builds it, and a recorder of
// change notifications.
#include "model/orvo_views.h"
#include "model/picture_source.h"
#include "model/project_file.h"
#include "image/bitmap.h"
#include "image/errors.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvo::test {

// A width × height picture, every pixel the same.
inline Bitmap solidPicture(int width, int height, Rgba pixel, bool hasAlpha = false)
{
    Bitmap bitmap(width, height, hasAlpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, pixel);
    return bitmap;
}

// A picture whose every pixel differs, so that stretching and cropping mistakes show.
inline Bitmap patternPicture(int width, int height, bool hasAlpha = false, int seed = 0)
{
    Bitmap bitmap(width, height, hasAlpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, Rgba{std::uint8_t(x * 7 + seed), std::uint8_t(y * 13 + seed), std::uint8_t(x ^ y),
                                       std::uint8_t(hasAlpha ? (x * y + seed) % 256 : 255)});
    return bitmap;
}

class FakePictures : public PictureSource {
public:
    std::map<std::string, Bitmap> pictures;

    std::optional<Bitmap> Picture(const std::string& name) const override
    {
        auto it = pictures.find(name);
        if (it == pictures.end())
            return std::nullopt;
        return it->second;
    }

    // Every default picture of every view and "NotAvailable", each a distinct colour.
    static FakePictures complete()
    {
        FakePictures source;
        source.pictures["NotAvailable"] = solidPicture(16, 12, Rgba{9, 9, 9, 255});
        std::uint8_t shade = 20;
        for (const char* root : {"Frontal", "occlusal", "profil", "Ora12"})
            for (const char* suffix : {"", "_1", "_2", "_3", "_4"})
                source.pictures[std::string(root) + suffix] = solidPicture(8, 6, Rgba{shade, shade++, 0, 255});
        return source;
    }
};

// The project as the main window makes it on a 1920 × 1080 work area.
inline std::unique_ptr<TOrvoViews> makeProject(const PictureSource& source = FakePictures::complete())
{
    auto views = std::make_unique<TOrvoViews>(1920, 1080);
    views->LoadDefaults(source);
    return views;
}

// Records every notification of the chain, contour, view and project, in order.
class ChangeLog {
public:
    explicit ChangeLog(TOrvoViews& views)
    {
        views.SetOnChange([this](TOrvoViews*) { events.push_back("project"); });
        for (TOrvoViewType type : kAllViewTypes) {
            TOrvoCustomView* view = views.Views(type);
            view->SetOnChange([this](TOrvoCustomView* v) { events.push_back(std::string("view ") + ViewTypeName(v->ViewType())); });
            for (TOrvoContourType ct : kAllContourTypes)
                view->Contours(ct)->SetOnChange(
                    [this](TOrvoContour* c) { events.push_back(std::string("contour ") + ContourTypeName(c->ContourType())); });
        }
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
};

// The project file's bytes.
inline std::vector<std::uint8_t> saved(const TOrvoViews& views)
{
    MemorySink sink;
    WriteProject(views, sink);
    return sink.Bytes();
}

inline std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EOrvoError& e) {
        return e.what();
    } catch (const EAbort&) {
        return "abort";
    }
    return "no error";
}

} // namespace orvo::test
