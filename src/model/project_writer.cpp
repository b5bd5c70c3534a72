#include "model/file_io.h"
#include "model/layer_record.h"
#include "model/orvo_views.h"
#include "model/parallel.h"
#include "model/project_file.h"
#include "model/value_stream.h"
#include "image/png_codec.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace orvo {

namespace {

// Wrapping like the 32-bit arithmetic of the format, so that any rectangle survives a round trip.
std::int32_t wrappedDifference(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void writeRect(ValueWriter& out, const Rect& rect)
{
    out.WriteInteger(rect.left);
    out.WriteInteger(rect.top);
    out.WriteInteger(wrappedDifference(rect.right, rect.left));
    out.WriteInteger(wrappedDifference(rect.bottom, rect.top));
}

// The contours whose loaded picture goes into the file.
std::vector<const TOrvoContour*> storedContours(const TOrvoViews& views)
{
    std::vector<const TOrvoContour*> contours;
    for (TOrvoViewType type : kAllViewTypes) {
        const TOrvoCustomView* view = views.Views(type);
        if (!view->Enabled())
            continue;
        for (TOrvoContourType contourType : kAllContourTypes)
            if (view->Contours(contourType)->Inited())
                contours.push_back(view->Contours(contourType));
    }
    return contours;
}

// PNG bytes of every stored picture, encoded in parallel, each shared picture buffer only once.
// `allCached`: every picture already had its encoding (none was changed since it was last read or
// written).
std::map<const TOrvoContour*, EncodedBytes> encodePictures(const TOrvoViews& views, bool& allCached)
{
    std::vector<const TOrvoContour*> contours = storedContours(views);
    std::vector<const TOrvoContour*> distinct;
    for (const TOrvoContour* contour : contours) {
        const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const TOrvoContour* other) {
            return other->IniBitmap().sharesBufferWith(contour->IniBitmap());
        });
        if (!seen)
            distinct.push_back(contour);
    }
    // Biggest first, so that no large picture starts last.
    std::stable_sort(distinct.begin(), distinct.end(), [](const TOrvoContour* a, const TOrvoContour* b) {
        return a->IniBitmap().byteCount() > b->IniBitmap().byteCount();
    });
    allCached = std::all_of(distinct.begin(), distinct.end(),
                            [](const TOrvoContour* c) { return c->IniBitmap().cachedEncoding() != nullptr; });
    std::vector<EncodedBytes> encoded(distinct.size());
    ParallelFor(distinct.size(), [&](std::size_t i) { encoded[i] = encodePngCached(distinct[i]->IniBitmap()); });

    std::map<const TOrvoContour*, EncodedBytes> result;
    for (const TOrvoContour* contour : contours)
        for (std::size_t i = 0; i < distinct.size(); ++i)
            if (distinct[i]->IniBitmap().sharesBufferWith(contour->IniBitmap()))
                result[contour] = encoded[i];
    return result;
}

void writePictureBlock(ValueWriter& out, const EncodedBytes& png)
{
    out.WriteBoolean(true);
    out.WriteInteger(static_cast<std::int64_t>(png->size()));
    out.Write(png->data(), png->size());
}

void writeContourBlock(ValueWriter& out, const TOrvoContour& contour,
                       const std::map<const TOrvoContour*, EncodedBytes>& pictures)
{
    out.WriteInteger(static_cast<std::int32_t>(contour.ContourType()));
    out.WriteBoolean(contour.Enabled());
    out.WriteBoolean(contour.Inited());
    if (!contour.Inited())
        return;
    out.WriteBoolean(contour.Active());
    out.WriteInteger(static_cast<std::int32_t>(contour.Color()));
    out.WriteInteger(contour.LineSize());
    out.WriteInteger(contour.NoiseSize());
    writePictureBlock(out, pictures.at(&contour));
}

void writeToothBlock(ValueWriter& out, const TOrvoTooth& tooth)
{
    out.WriteInteger(tooth.ToothIndex());
    out.WriteBoolean(tooth.Enabled());
    out.WriteBoolean(tooth.Active());
    out.WriteInteger(tooth.LayerIndex());
    writeRect(out, tooth.InitialRect());
    WriteLayerRecord(out, tooth.Layer());
}

void writeViewBlock(ValueWriter& out, const TOrvoCustomView& view,
                    const std::map<const TOrvoContour*, EncodedBytes>& pictures)
{
    out.WriteInteger(static_cast<std::int32_t>(view.ViewType()));
    out.WriteBoolean(view.Enabled());
    if (!view.Enabled())
        return;
    out.WriteBoolean(view.Active());
    out.WriteInteger(view.Transparency());
    out.WriteInteger(view.FixedAngle());
    out.WriteBoolean(view.HasImageLayer());
    if (view.HasImageLayer())
        WriteLayerRecord(out, view.ImageLayer());
    out.WriteBoolean(view.HasAxesImageLayer());
    if (view.HasAxesImageLayer())
        WriteLayerRecord(out, view.AxesLayer());
    writeRect(out, view.CropRect());
    for (TOrvoContourType type : kAllContourTypes)
        writeContourBlock(out, *view.Contours(type), pictures);
    for (int i = 0; i < view.ToothCount(); ++i)
        writeToothBlock(out, *view.Teeth(i));
    const std::vector<std::uint8_t>& objects = view.ObjectStream();
    out.WriteInteger(static_cast<std::int64_t>(objects.size()));
    out.Write(objects.data(), objects.size());
}


void writeProject(const TOrvoViews& views, const std::map<const TOrvoContour*, EncodedBytes>& pictures,
                  ByteSink& sink)
{
    ValueWriter out(sink);
    out.WriteString(QString::fromLatin1(kProjectFileMagic));
    out.WriteFloat(kProjectFileVersion);
    out.WriteString(views.PatientName());
    for (TOrvoViewType type : kAllViewTypes)
        writeViewBlock(out, *views.Views(type), pictures);
    out.WriteInteger(static_cast<std::int32_t>(views.ActiveViewType()));
    out.FlushBuffer();
}

} // namespace

void WriteProject(const TOrvoViews& views, ByteSink& sink)
{
    bool allCached = false;
    writeProject(views, encodePictures(views, allCached), sink);
}

void WriteProjectFile(const TOrvoViews& views, const QString& fileName)
{
    bool allCached = false;
    const std::map<const TOrvoContour*, EncodedBytes> pictures = encodePictures(views, allCached);
    const auto write = [&](ByteSink& sink) { writeProject(views, pictures, sink); };
    // Saved again unchanged (Save right after Load): the file already holds the project, and is
    // left as it is. A picture that needed encoding was changed, and the file surely differs.
    if (allCached && FileHolds(fileName, write))
        return;
    AtomicFileWriter file(fileName);
    write(file);
    file.Commit();
}

} // namespace orvo
