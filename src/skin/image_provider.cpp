#include "skin/image_provider.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/png_codec.h"
#include "image/stretch.h"
#include "resources/builtin_resources.h"
#include "skin/data_folder.h"
#include "skin/geometry.h"
#include "skin/picture_names.h"
#include "skin/picture_scale.h"
#include "skin/screen_work_area.h"

#include <QDir>
#include <QFile>
#include <QResource>

#include <filesystem>
#include <system_error>

namespace orvo {

namespace {

const char* const kOverrideFolder = "Elemente";
const char* const kArchiveResource = ":/ZIP/imagini";
const char* const kDoubleArchiveResource = ":/ZIP/imagini-2x";
const QString kModulePictures = QStringLiteral(":/IMAGINI");

// No override file may be larger than this.
constexpr std::uint64_t kMaxFileBytes = 512ull * 1024 * 1024;

std::unique_ptr<TOrvoImageProvider>& instanceSlot()
{
    static std::unique_ptr<TOrvoImageProvider> instance;
    return instance;
}

// The override file of the name. Windows, where the program was designed, matches file names
// without regard to case, so the control "btnNext" finds Elemente/next.png; we match the same way:
// the exact spelling first, then any file whose name differs only in the case of letters.
std::string overridePath(std::string_view name)
{
    const std::string folder = std::string("./") + kOverrideFolder;
    const std::string exact = folder + "/" + std::string(name) + ".png";
    std::error_code error;
    if (std::filesystem::is_regular_file(exact, error))
        return exact;
    const std::string wanted = std::string(name) + ".png";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (SameName(file, wanted) && std::filesystem::is_regular_file(it->path(), error))
            return folder + "/" + file;
    }
    return {};
}

bool overrideExists(std::string_view name)
{
    return !overridePath(name).empty();
}

std::vector<std::uint8_t> readOverride(std::string_view name)
{
    return detail::readFileBytes(overridePath(name), kMaxFileBytes);
}

// The module resource of that name, matched without regard to case; empty when there is none.
QString modulePicturePath(std::string_view name)
{
    const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QString exact = kModulePictures + QLatin1Char('/') + wanted;
    if (QFile::exists(exact))
        return exact;
    const QStringList entries = QDir(kModulePictures).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (SameName(entry.toStdString(), std::string(name)))
            return kModulePictures + QLatin1Char('/') + entry;
    return {};
}

// The archive compiled into the program under that resource name; null when it carries none.
std::unique_ptr<PictureArchive> builtinArchive(const char* resourceName)
{
    const QResource archive(QString::fromLatin1(resourceName));
    // The archives are stored uncompressed (see resources/), so they are read in place.
    if (archive.isValid() && archive.compressionAlgorithm() == QResource::NoCompression && archive.size() > 0)
        return std::make_unique<PictureArchive>(archive.data(), std::size_t(archive.size()));
    return nullptr;
}

std::unique_ptr<PictureArchive> archiveOver(const void* bytes, std::size_t size)
{
    return bytes ? std::make_unique<PictureArchive>(bytes, size) : nullptr;
}

std::vector<std::uint8_t> readModulePicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImageError("The picture resource " + path.toStdString() + " cannot be read.");
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

// ---- TOrvoImage ----

TOrvoImage::TOrvoImage(TOrvoImageProvider* owner, std::string resName)
    : FResourceName(std::move(resName)), FOwner(owner)
{
}

Bitmap TOrvoImage::scaledPicture(double scale) const
{
    const ImageSource source = FOwner->OpenImageSource(FResourceName, scale);
    Bitmap picture = decodePng(source.png);
    const Size design = DesignSizeOf(picture.width(), picture.height(), source.factor);
    const Size wanted = ScaledPictureSize(design.width, design.height, scale);
    // From the double-size drawing this makes the picture smaller up to a scale of 2; only
    // beyond that (a work area over 3840 × 2160) is it enlarged.
    if (wanted.width != picture.width() || wanted.height != picture.height())
        resampleFitted(picture, wanted.width, wanted.height);
    return picture;
}

void TOrvoImage::UpdateImage()
{
    FIEBitmap = Bitmap();
    FScreenBitmap = Bitmap();
    FScreenPixelRatio = 1.0;
    FIEBitmap = scaledPicture(ScreenScale);
    if (DevicePixelRatio != 1.0) {
        FScreenBitmap = scaledPicture(ScreenScale * DevicePixelRatio);
        FScreenPixelRatio = DevicePixelRatio;
    } else {
        FScreenBitmap = FIEBitmap; // shares the pixels
    }
}

// ---- TOrvoImageProvider ----

TOrvoImageProvider::TOrvoImageProvider()
{
    DataFolder = LocalDataFolder();
    EnsureFolderExists(DataFolder);
    initBuiltinResources();
    FZipFile = builtinArchive(kArchiveResource);
    FDoubleZipFile = builtinArchive(kDoubleArchiveResource);
    SetupAreaBox();
}

TOrvoImageProvider::TOrvoImageProvider(const void* archive, std::size_t archiveSize, const void* doubleArchive,
                                       std::size_t doubleArchiveSize)
    : FZipFile(archiveOver(archive, archiveSize)), FDoubleZipFile(archiveOver(doubleArchive, doubleArchiveSize))
{
    initBuiltinResources();
}

TOrvoImageProvider::~TOrvoImageProvider() = default;

bool TOrvoImageProvider::archiveHas(const std::string& entryName) const
{
    return FZipFile && FZipFile->contains(entryName);
}

void TOrvoImageProvider::SetupAreaBox()
{
    if (const std::optional<WorkArea> area = FirstScreenWorkArea())
        orvo::SetupAreaBox(*area);
}

bool TOrvoImageProvider::ImageExists(std::string_view name) const
{
    if (!IsPlainName(name))
        return false;
    return overrideExists(name) || archiveHas(LowerName(name) + ".png") || !modulePicturePath(name).isEmpty();
}

std::vector<std::uint8_t> TOrvoImageProvider::OpenImageStream(std::string_view name) const
{
    if (IsPlainName(name)) {
        if (overrideExists(name))
            return readOverride(name);
        const std::string entry = LowerName(name) + ".png";
        if (archiveHas(entry))
            return FZipFile->read(entry);
        const QString resource = modulePicturePath(name);
        if (!resource.isEmpty())
            return readModulePicture(resource);
    }
    throw EOrvoError(MissingResourceMessage(name));
}

ImageSource TOrvoImageProvider::OpenImageSource(std::string_view name, double scale) const
{
    if (IsPlainName(name) && ArchiveForScale(scale) == ArtworkArchive::DoubleSize && !overrideExists(name)) {
        const std::string entry = LowerName(name) + ".png";
        // Only a picture the design-size archive carries: the two archives are one artwork.
        if (archiveHas(entry) && FDoubleZipFile && FDoubleZipFile->contains(entry))
            return ImageSource{FDoubleZipFile->read(entry), 2};
    }
    return ImageSource{OpenImageStream(name), 1};
}

TOrvoImage* TOrvoImageProvider::GetImageRes(std::string_view resName)
{
    for (const auto& image : FImages)
        if (SameName(image->ResourceName(), resName))
            return image.get();
    if (!ImageExists(resName))
        return nullptr;
    // Cached before it is loaded: a picture that fails to load stays cached, empty.
    FImages.push_back(std::make_unique<TOrvoImage>(this, std::string(resName)));
    TOrvoImage* image = FImages.back().get();
    image->UpdateImage();
    return image;
}

TOrvoImage* TOrvoImageProvider::GetImages(int index) const
{
    return index >= 0 && index < ImageCount() ? FImages[std::size_t(index)].get() : nullptr;
}

int TOrvoImageProvider::ImageCount() const
{
    return int(FImages.size());
}

void TOrvoImageProvider::RescallImageList()
{
    for (const auto& image : FImages)
        image->UpdateImage();
}

TOrvoImageProvider& TOrvoImageProvider::Instance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<TOrvoImageProvider>();
    return *slot;
}

// ---- process-wide helpers ----

RepositoryScope::RepositoryScope()
{
    instanceSlot() = std::make_unique<TOrvoImageProvider>();
}

RepositoryScope::~RepositoryScope()
{
    instanceSlot().reset();
    DataFolder.clear();
}

TOrvoImage* RepositoryImage(std::string_view name)
{
    return TOrvoImageProvider::Instance().GetImageRes(name);
}

std::string MissingResourceMessage(std::string_view name)
{
    return "Internal error : missing " + std::string(name) + " resource from repository !";
}

bool LoadPicture(Bitmap& picture, std::string_view name, bool optional)
{
    TOrvoImage* image = RepositoryImage(name);
    if (!image) {
        if (!optional)
            throw EOrvoError(MissingResourceMessage(name));
        return false;
    }
    // The picture gets its own copy (copy-on-write: the pixels are shared until one side writes),
    // which is what a PNG encode and decode would give, without the cost.
    picture = image->IEBitmap();
    return true;
}

void BitmapToPng(const Bitmap& bitmap, std::vector<std::uint8_t>& png)
{
    png = encodePng(bitmap);
}

void GraphicToBitmap(const std::vector<std::uint8_t>& png, Bitmap& bitmap)
{
    bitmap = decodePng(png);
}

} // namespace orvo
