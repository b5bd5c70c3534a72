#include "model/file_io.h"
#include "model/layer_record.h"
#include "model/orvo_views.h"
#include "model/parallel.h"
#include "model/project_file.h"
#include "model/project_resave.h"
#include "model/stored_encoding.h"
#include "model/value_stream.h"
#include "image/png_codec.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <map>
#include <optional>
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

// Whether the contour's picture goes into the file: its loaded picture, or bytes passed through.
bool hasPicture(const TOrvoContour& contour, const PassedPictures* passed)
{
    return contour.Inited() || (passed && contour.Enabled() && passed->count(&contour) > 0);
}

// The contours whose loaded picture goes into the file.
std::vector<const TOrvoContour*> storedContours(const TOrvoViews& views, const PassedPictures* passed)
{
    std::vector<const TOrvoContour*> contours;
    for (TOrvoViewType type : kAllViewTypes) {
        const TOrvoCustomView* view = views.Views(type);
        if (!view->Enabled())
            continue;
        for (TOrvoContourType contourType : kAllContourTypes)
            if (hasPicture(*view->Contours(contourType), passed))
                contours.push_back(view->Contours(contourType));
    }
    return contours;
}

// The PNG bytes of one distinct picture of the project (copies sharing a buffer count once):
// in memory, or known only by where they lie in a file.
struct PictureBytes {
    const Bitmap* picture = nullptr; // null for bytes passed through
    EncodedBytes bytes;
    EncodingLocation stored;
    bool encoded = false;        // made by this save
    std::uint64_t offset = 0;    // where this save wrote them
    bool written = false;
    // While the bytes are still being made: Wait, then `bytes` is set or `error` says why not.
    std::shared_ptr<WorkQueue> pending;
    std::exception_ptr error;

    // How much there is to make: the pixels to encode, or the bytes to read.
    std::uint64_t size() const { return picture ? picture->byteCount() : stored->length; }

    void await()
    {
        if (pending) {
            pending->Wait();
            pending.reset();
        }
        if (error)
            std::rethrow_exception(error);
    }
};

struct Pictures {
    std::vector<PictureBytes> distinct;
    std::map<const TOrvoContour*, std::size_t> ofContour;

    Pictures() = default;
    Pictures(Pictures&&) = default;
    Pictures& operator=(Pictures&&) = delete;
    // A save that failed half way leaves pictures being made, which write into their entries.
    ~Pictures()
    {
        for (PictureBytes& entry : distinct)
            if (entry.pending)
                entry.pending->Wait();
    }

    // Every picture's bytes are known without encoding.
    bool allKnown() const
    {
        return std::all_of(distinct.begin(), distinct.end(), [](const PictureBytes& p) { return p.bytes || p.stored; });
    }
};

Pictures collectPictures(const TOrvoViews& views, const PassedPictures* passed = nullptr)
{
    Pictures pictures;
    for (const TOrvoContour* contour : storedContours(views, passed)) {
        if (passed && passed->count(contour)) {
            PictureBytes entry;
            entry.bytes = passed->at(contour).bytes;
            entry.stored = passed->at(contour).where;
            pictures.ofContour[contour] = pictures.distinct.size();
            pictures.distinct.push_back(std::move(entry));
            continue;
        }
        const Bitmap& picture = contour->IniBitmap();
        std::size_t index = 0;
        while (index < pictures.distinct.size()
               && !(pictures.distinct[index].picture && pictures.distinct[index].picture->sharesBufferWith(picture)))
            ++index;
        if (index == pictures.distinct.size()) {
            PictureBytes entry;
            entry.picture = &picture;
            entry.bytes = picture.cachedEncoding();
            entry.stored = picture.encodingInFile();
            pictures.distinct.push_back(std::move(entry));
        }
        pictures.ofContour[contour] = index;
    }
    return pictures;
}

// Brings a picture's bytes into memory: those in a file are read and checked
// (stored_encoding.h); the others, and those whose file changed, are encoded.
void materializeOne(PictureBytes& entry) noexcept
{
    try {
        if (entry.stored)
            entry.bytes = ReadEncodingInFile(*entry.stored);
        if (!entry.bytes && !entry.picture)
            throw EOrvoError("The picture data in \"" + entry.stored->path + "\" changed since it was read");
        if (!entry.bytes) {
            entry.bytes = std::make_shared<const std::vector<std::uint8_t>>(encodePng(*entry.picture));
            entry.encoded = true;
        }
    } catch (...) {
        entry.error = std::current_exception();
    }
}

// Starts bringing every picture's bytes into memory on the worker threads, biggest first so that
// no large picture starts last; the writer waits for each picture only when it gets to it, so the
// file is written while later pictures are still being encoded.
void startMaterializing(Pictures& pictures)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < pictures.distinct.size(); ++i)
        if (!pictures.distinct[i].bytes)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures.distinct[a].size() > pictures.distinct[b].size();
    });
    for (std::size_t i : order) {
        PictureBytes& entry = pictures.distinct[i];
        entry.pending = std::make_shared<WorkQueue>();
        entry.pending->Add([&entry] { materializeOne(entry); });
    }
}

void materialize(Pictures& pictures)
{
    startMaterializing(pictures);
    for (PictureBytes& entry : pictures.distinct)
        entry.await();
}

// Once the file is in place, each picture remembers where its bytes lie in it instead of holding
// them: the loaded project keeps no second copy of its pictures, and the next unchanged save
// finds them there.
void rememberWhereWritten(Pictures& pictures, const EncodingInFile& file)
{
    ParallelFor(pictures.distinct.size(), [&](std::size_t i) {
        PictureBytes& entry = pictures.distinct[i];
        if (!entry.written || !entry.bytes || !entry.picture)
            return;
        auto where = std::make_shared<EncodingInFile>(file);
        where->offset = entry.offset;
        where->length = entry.bytes->size();
        where->sha256 = Sha256(entry.bytes->data(), entry.bytes->size());
        entry.picture->setEncodingInFile(std::move(where));
        entry.picture->setCachedEncoding(nullptr);
    });
}

// Counts what goes through, so that the writer knows where each picture block lands.
class CountingSink : public ByteSink {
public:
    explicit CountingSink(ByteSink& sink) : m_sink(sink) {}
    void Write(const std::uint8_t* data, std::size_t size) override
    {
        m_sink.Write(data, size);
        m_count += size;
    }
    void WriteStored(const EncodingInFile& where) override
    {
        m_sink.WriteStored(where);
        m_count += where.length;
    }
    std::uint64_t Count() const { return m_count; }

private:
    ByteSink& m_sink;
    std::uint64_t m_count = 0;
};

struct PictureWriter {
    Pictures& pictures;
    const CountingSink* counter = nullptr; // set when the places of the blocks are wanted
    const PassedPictures* passed = nullptr;
};

void writePictureBlock(ValueWriter& out, PictureBytes& picture, const CountingSink* counter)
{
    picture.await();
    out.WriteBoolean(true);
    out.WriteInteger(static_cast<std::int64_t>(picture.bytes ? picture.bytes->size() : picture.stored->length));
    if (picture.bytes && counter && !picture.written) {
        out.FlushBuffer();
        picture.offset = counter->Count();
        picture.written = true;
    }
    if (picture.bytes)
        out.Write(picture.bytes->data(), picture.bytes->size());
    else
        out.WriteStored(*picture.stored);
}

void writeContourBlock(ValueWriter& out, const TOrvoContour& contour, PictureWriter& pictures)
{
    out.WriteInteger(static_cast<std::int32_t>(contour.ContourType()));
    out.WriteBoolean(contour.Enabled());
    const bool picture = hasPicture(contour, pictures.passed);
    out.WriteBoolean(picture);
    if (!picture)
        return;
    out.WriteBoolean(contour.Active());
    out.WriteInteger(static_cast<std::int32_t>(contour.Color()));
    out.WriteInteger(contour.LineSize());
    out.WriteInteger(contour.NoiseSize());
    writePictureBlock(out, pictures.pictures.distinct[pictures.pictures.ofContour.at(&contour)], pictures.counter);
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

void writeViewBlock(ValueWriter& out, const TOrvoCustomView& view, PictureWriter& pictures)
{
    out.WriteInteger(static_cast<std::int32_t>(view.ViewType()));
    out.WriteBoolean(view.Enabled());
    if (!view.Enabled())
        return;
    out.WriteBoolean(view.Active());
    out.WriteInteger(view.Transparency());
    out.WriteInteger(view.FixedAngle());
    // As HasImageLayer and HasAxesImageLayer, counting pictures passed through.
    const bool imageLayer = hasPicture(*view.Contours(ctImage), pictures.passed);
    const bool axesLayer = hasPicture(*view.Contours(ctLines), pictures.passed);
    out.WriteBoolean(imageLayer);
    if (imageLayer)
        WriteLayerRecord(out, view.ImageLayer());
    out.WriteBoolean(axesLayer);
    if (axesLayer)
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


void writeProject(const TOrvoViews& views, Pictures& pictures, ByteSink& sink, bool notePlaces = false,
                  const PassedPictures* passed = nullptr)
{
    CountingSink counter(sink);
    PictureWriter pictureWriter{pictures, notePlaces ? &counter : nullptr, passed};
    ValueWriter out(counter);
    out.WriteString(QString::fromLatin1(kProjectFileMagic));
    out.WriteFloat(kProjectFileVersion);
    out.WriteString(views.PatientName());
    for (TOrvoViewType type : kAllViewTypes)
        writeViewBlock(out, *views.Views(type), pictureWriter);
    out.WriteInteger(static_cast<std::int32_t>(views.ActiveViewType()));
    out.FlushBuffer();
}

} // namespace

void WriteProject(const TOrvoViews& views, ByteSink& sink)
{
    // Such a name would be refused by the loader; the file is left as it is.
    if (views.PatientName().size() > qsizetype(kMaxPatientNameLength))
        throw EOrvoError("The patient name is longer than " + std::to_string(kMaxPatientNameLength)
                         + " characters; shorten it to save the project.");
    Pictures pictures = collectPictures(views);
    materialize(pictures);
    writeProject(views, pictures, sink);
    // Bytes that went to no file can only be kept, for the next save, as they are.
    for (const PictureBytes& entry : pictures.distinct)
        if (entry.encoded)
            entry.picture->setCachedEncoding(entry.bytes);
}

namespace {

void writeProjectFile(const TOrvoViews& views, const QString& fileName, const PassedPictures* passed)
{
    // Such a name would be refused by the loader; the file is left as it is.
    if (views.PatientName().size() > qsizetype(kMaxPatientNameLength))
        throw EOrvoError("The patient name is longer than " + std::to_string(kMaxPatientNameLength)
                         + " characters; shorten it to save the project.");
    Pictures pictures = collectPictures(views, passed);
    // Saved again unchanged (Save right after Load): compared with the file first, the pictures
    // by where they lie in it, and nothing is written when the file already holds the project. A
    // picture that needs encoding was changed, and the file surely differs.
    if (pictures.allKnown()
        && FileHolds(fileName, [&](ByteSink& sink) { writeProject(views, pictures, sink, false, passed); }))
        return;
    AtomicFileWriter file(fileName);
    startMaterializing(pictures);
    writeProject(views, pictures, file, true, passed);
    file.Commit();
    if (const std::optional<EncodingInFile> written = file.Written())
        rememberWhereWritten(pictures, *written);
}

} // namespace

void WriteProjectFile(const TOrvoViews& views, const QString& fileName)
{
    writeProjectFile(views, fileName, nullptr);
}

void WriteProjectFilePassingPictures(const TOrvoViews& views, const QString& fileName, const PassedPictures& pictures)
{
    writeProjectFile(views, fileName, &pictures);
}

} // namespace orvo
