// Loading first passes over the file without reading its pictures, adding up the memory they will
// take from their PNG headers: a project that needs more than the machine can give is refused
// before any pixel memory is taken. Then it runs in two passes so that the pictures decode on all
// cores while the model still changes in file order, exactly as a plain front-to-back read would
// change it:
//   1. the file is read front to back; every change to the model is queued; of every picture
//      block only the start is read and checked, and a worker thread reads the rest at once,
//      decodes it (and recolours it), so that the blocks are read on all cores too; a fault ends
//      the queue with that fault;
//   2. once the pictures are done, the queue runs in order; a picture that failed to decode fails
//      at its place.
#include "model/annotation_block.h"
#include "model/file_io.h"
#include "model/layer_record.h"
#include "model/memory_budget.h"
#include "model/orvo_views.h"
#include "model/parallel.h"
#include "model/picture_block.h"
#include "model/project_file.h"
#include "model/project_resave.h"
#include "model/value_stream.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace orvo {

namespace {

std::int64_t truncated(double v)
{
    if (std::isnan(v))
        return 0;
    const double limit = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -limit, limit));
}

std::int32_t wrappedSum(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// No set of annotation markers comes near this; a longer block is damage.
constexpr std::int32_t kMaxAnnotationBytes = 64 << 20;

// The magic and the version; returns the version.
double readHeader(ValueReader& in, const QString& fileName)
{
    if (in.ReadString(kProjectFileMagicLength) != QLatin1String(kProjectFileMagic))
        throw EOrvoError(QString("The file %1 has an incorrect format !").arg(fileName).toStdString());
    return in.ReadFloat();
}

class ProjectReader {
public:
    // With `passed`, pictures are checked and noted there, not decoded.
    ProjectReader(TOrvoViews& views, ByteSource& source, const QString& fileName, PassedPictures* passed = nullptr)
        : m_views(views), m_source(source), m_in(source), m_fileName(fileName), m_passed(passed)
    {
        if (const EncodingInFile* origin = source.Origin())
            m_origin = std::make_shared<const EncodingInFile>(*origin);
    }

    // The memory the project's pictures will take, from the file's picture blocks as far as the
    // file can be read; the project is not touched. The source is back at its start afterwards.
    std::uint64_t NeededMemory()
    {
        m_scanning = true;
        try {
            readProject();
        } catch (const EOrvoError&) {
            // The load meets the same fault at the same place; what comes before it counts.
        }
        m_scanning = false;
        m_in.Restart();
        return m_needed;
    }

    void Run()
    {
        try {
            readProject();
        } catch (...) {
            later([error = std::current_exception()] { std::rethrow_exception(error); });
        }
        m_decoding.Wait();
        for (const auto& step : m_steps)
            step();
    }

private:
    void later(std::function<void()> step)
    {
        if (!m_scanning)
            m_steps.push_back(std::move(step));
    }

    void readProject()
    {
        m_version = readHeader(m_in, m_fileName);
        if (!(m_version >= kOldestProjectFileVersion))
            throw EOrvoError(QString("The file was saved into a older format version.\r\n"
                                     "File format version %1 - your current version %2\r\n"
                                     "Please recreate your Orvo Divuvev Project !")
                                 .arg(VersionText(m_version), VersionText(kProjectFileVersion))
                                 .toStdString());
        const QString name = m_in.ReadString(kMaxTextUnits);
        later([this, name] { m_views.SetPatientName(name); });
        for (TOrvoViewType type : kAllViewTypes)
            readView(m_views.Views(type));
        const std::int32_t active = m_in.ReadInteger();
        if (active < 0 || active >= kViewTypeCount)
            throw EInvalidPropertyValue();
        later([this, active] { m_views.SetActiveViewType(static_cast<TOrvoViewType>(active)); });
    }

    void readView(TOrvoCustomView* view)
    {
        if (m_in.ReadInteger() != view->ViewType())
            throw EOrvoError(std::string("The file has incorrect format ViewType ") + ViewTypeName(view->ViewType())
                             + " !");
        const bool enabled = m_in.ReadBoolean();
        later([view, enabled] { view->SetEnabledSilently(enabled); });
        if (!enabled)
            return;
        m_in.ReadBoolean(); // whether it was active: the active view is read at the end
        later([view] { view->SetActive(true); });
        const std::int32_t transparency = m_in.ReadInteger();
        later([view, transparency] { view->SetTransparency(transparency); });
        if (m_version > kOldestProjectFileVersion) {
            const std::int32_t angle = m_in.ReadInteger();
            later([view, angle] { view->SetFixedAngle(angle); });
            if (m_in.ReadBoolean()) {
                const Layer layer = ReadLayerRecord(m_in, view->ImageLayer());
                later([view, layer] { view->SetImageLayer(layer); });
            }
            if (m_in.ReadBoolean()) {
                const Layer layer = ReadLayerRecord(m_in, view->AxesLayer());
                later([view, layer] { view->SetAxesLayer(layer); });
            }
        }
        const Rect crop = readRect();
        later([view, crop] { view->SetCropRect(crop); });
        for (TOrvoContourType type : kAllContourTypes)
            readContour(view->Contours(type));
        for (int i = 0; i < view->ToothCount(); ++i)
            readTooth(view->Teeth(i));
        const std::int32_t size = m_in.ReadInteger();
        if (size < 0 || size > kMaxAnnotationBytes)
            throw EReadError();
        if (m_scanning)
            return m_in.Skip(std::uint64_t(size));
        auto objects = std::make_shared<std::vector<std::uint8_t>>(m_in.ReadBytes(std::uint64_t(size)));
        if (m_views.GetAnnotationCheck() && ClassifyAnnotationBlock(*objects) == AnnotationBlockKind::Orvo)
            m_views.GetAnnotationCheck()(*objects);
        later([view, objects] { view->ObjectStream() = std::move(*objects); });
    }

    void readContour(TOrvoContour* contour)
    {
        if (m_in.ReadInteger() != contour->ContourType())
            throw EOrvoError(std::string("The file has incorrect format ContourType ")
                             + ContourTypeName(contour->ContourType()) + " !");
        const bool enabled = m_in.ReadBoolean();
        later([contour, enabled] { contour->SetOwnEnabledSilently(enabled); });
        if (!m_in.ReadBoolean())
            return;
        const bool active = m_in.ReadBoolean();
        const auto color = static_cast<Color>(m_in.ReadInteger());
        const std::int32_t lineSize = m_in.ReadInteger();
        const std::int32_t noiseSize = m_in.ReadInteger();
        later([=] {
            contour->SetActive(active);
            contour->SetColor(color);
            contour->SetLineSize(lineSize);
            contour->SetNoiseSize(noiseSize);
        });
        if (m_scanning) {
            m_needed += SkipPictureBlock(m_in, contour->ContourType());
            return;
        }
        auto job = std::make_shared<PictureJob>(ReadPictureBlock(m_in, m_source));
        job->origin = m_origin;
        job->contourType = contour->ContourType();
        job->color = color;
        job->lineSize = lineSize;
        if (m_passed) {
            m_decoding.Add([job] { CheckPictureJob(*job); });
            later([this, contour, job] {
                if (job->error)
                    std::rethrow_exception(job->error);
                if (job->passedBytes)
                    (*m_passed)[contour] = PassedPicture{job->passedBytes, job->passedFrom};
            });
            return;
        }
        m_decoding.Add([job] { DecodePictureJob(*job); });
        later([contour, job, active] {
            if (job->error)
                std::rethrow_exception(job->error);
            contour->SetIEBitmapRecolored(job->loaded, job->shown);
            // Writing the picture switches the contour on; the saved state of its switch wins.
            if (!job->loaded.isEmpty())
                contour->SetActive(active);
        });
    }

    void readTooth(TOrvoTooth* tooth)
    {
        if (m_in.ReadInteger() != tooth->ToothIndex())
            throw EOrvoError("The file has incorrect format ToothIndex " + std::to_string(tooth->ToothIndex()) + " !");
        const bool enabled = m_in.ReadBoolean();
        const bool active = m_in.ReadBoolean();
        later([tooth, enabled, active] {
            tooth->SetEnabled(enabled);
            tooth->SetActive(active);
        });
        m_in.ReadInteger(); // the surface position it had: nothing of the surface exists yet
        const Rect rect = readRect();
        const Layer layer = ReadLayerRecord(m_in, tooth->Layer());
        later([tooth, rect, layer] {
            tooth->SetLayerIndex(-1);
            tooth->SetInitialRect(rect);
            tooth->SetLayer(layer);
        });
    }

    Rect readRect()
    {
        Rect rect;
        rect.left = m_in.ReadInteger();
        rect.top = m_in.ReadInteger();
        rect.right = wrappedSum(rect.left, m_in.ReadInteger());
        rect.bottom = wrappedSum(rect.top, m_in.ReadInteger());
        return rect;
    }

    TOrvoViews& m_views;
    const ByteSource& m_source;
    ValueReader m_in;
    QString m_fileName;
    std::shared_ptr<const EncodingInFile> m_origin;
    PassedPictures* m_passed = nullptr;
    double m_version = 0;
    std::vector<std::function<void()>> m_steps;
    bool m_scanning = false;
    std::uint64_t m_needed = 0;
    WorkQueue m_decoding;
};

} // namespace

QString VersionText(double version)
{
    const std::int64_t major = truncated(version / 256);
    const std::int64_t minor = truncated(version) % 256;
    const std::int64_t release = truncated((version - std::trunc(version)) * 1000);
    return QString::asprintf("%lld.%lld.%3.3lld", static_cast<long long>(major), static_cast<long long>(minor),
                             static_cast<long long>(release));
}

void ReadProject(TOrvoViews& views, ByteSource& source, const QString& fileName)
{
    ProjectReader reader(views, source, fileName);
    CheckMemoryToOpen(reader.NeededMemory());
    reader.Run();
}

double ReadProjectFileVersion(const QString& fileName)
{
    FileSource file(fileName);
    ValueReader in(file);
    return readHeader(in, fileName);
}

void ReadProjectFilePassingPictures(TOrvoViews& views, const QString& fileName, PassedPictures& pictures)
{
    FileSource file(fileName);
    // No pixels are made: the memory budget has nothing to weigh.
    ProjectReader(views, file, fileName, &pictures).Run();
}

void ReadProjectFile(TOrvoViews& views, const QString& fileName)
{
    FileSource file(fileName);
    ReadProject(views, file, fileName);
}

std::optional<std::string> ProjectFileFault(const TOrvoViews& like, const QString& fileName)
{
    try {
        like.CreateBlank()->LoadProjectFile(fileName);
    } catch (const EOrvoError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace orvo
