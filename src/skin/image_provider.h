#pragma once
// The picture repository: the program's one source of named pictures (skin pictures, tooth
// pictures, the views' default drawings, the marker, backgrounds).
//
// A picture is asked for by a short name ("next", "tooth13-down", "main-background"), compared
// without regard to case. It is looked for in three places, in this order:
//   1. the file Elemente/<name>.png under the current directory (lets a picture be replaced
//      without rebuilding; the file name matched without regard to case, as on Windows),
//   2. the entry <lower-case name>.png of the built-in archive "imagini",
//   3. the program's own resource :/IMAGINI/<name>.
// It is decoded from PNG, scaled by ScreenScale and kept for the rest of the run: later requests
// for the same name, however spelled, return the same picture.
//
// Above a scale of 1 the built-in pictures come from the second archive "imagini-2x", the same
// pictures drawn at twice their size, and are made smaller from there rather than enlarged from
// the design size (see picture_scale.h). The picture has the same size either way; it is sharper.
// An override file is used as it is given, whatever the scale.
#include "image/bitmap.h"
#include "skin/picture_archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

class TOrvoImageProvider;

// The PNG bytes of a picture and how many times its design size it is drawn at.
struct ImageSource {
    std::vector<std::uint8_t> png;
    int factor = 1;
};

// One cached picture.
class TOrvoImage {
public:
    // An empty image; nothing is loaded.
    TOrvoImage(TOrvoImageProvider* owner, std::string resName);

    // The name of the first request, spelled as in that request.
    const std::string& ResourceName() const { return FResourceName; }
    // The decoded, scaled picture (empty when loading it failed).
    const Bitmap& IEBitmap() const { return FIEBitmap; }
    // The same picture in device pixels: DevicePixelRatio times the size of IEBitmap each way
    // (made from the double-size artwork when that is above the design size). With a device
    // pixel ratio of 1 it is IEBitmap.
    const Bitmap& ScreenBitmap() const { return FScreenBitmap; }
    // The device pixel ratio ScreenBitmap was made for.
    double ScreenPixelRatio() const { return FScreenPixelRatio; }

    // (Re)loads the picture from its source and scales it by ScreenScale (and, for ScreenBitmap,
    // by DevicePixelRatio too). Throws the error of the file, archive or decoder; the picture is
    // then empty.
    void UpdateImage();

private:
    Bitmap scaledPicture(double scale) const;

    Bitmap FIEBitmap;
    Bitmap FScreenBitmap;
    double FScreenPixelRatio = 1.0;
    std::string FResourceName;
    TOrvoImageProvider* FOwner;
};

class TOrvoImageProvider {
public:
    // The program's repository: fixes DataFolder (creating the folder), opens the built-in
    // archive and computes the screen geometry from the first screen.
    TOrvoImageProvider();
    // A repository over other archive bytes (null for none), for tests and tools: DataFolder and
    // the geometry are left as they are. The bytes must outlive the repository. The double-size
    // archive holds the same entries drawn at twice their size (null for none: the design-size
    // pictures are then scaled at every scale).
    TOrvoImageProvider(const void* archive, std::size_t archiveSize, const void* doubleArchive = nullptr,
                       std::size_t doubleArchiveSize = 0);
    ~TOrvoImageProvider();
    TOrvoImageProvider(const TOrvoImageProvider&) = delete;
    TOrvoImageProvider& operator=(const TOrvoImageProvider&) = delete;

    // Computes the screen geometry from the work area of the first screen (when a Qt GUI
    // application with a screen exists; otherwise the geometry keeps its values).
    static void SetupAreaBox();

    // The picture of that name from the cache or newly loaded; null when no place has it (a
    // missing name is not remembered). Throws when a place has it but it cannot be read or
    // decoded; the image then stays cached, empty.
    TOrvoImage* GetImageRes(std::string_view resName);
    // The cached pictures in first-request order.
    TOrvoImage* GetImages(int index) const;
    int ImageCount() const;
    // Reloads every cached picture and scales it by the current ScreenScale.
    void RescallImageList();

    bool ImageExists(std::string_view name) const;
    // The PNG bytes of the name from the first place that has it. Throws when none has it or it
    // cannot be read.
    std::vector<std::uint8_t> OpenImageStream(std::string_view name) const;
    // The picture to make the name's picture from at `scale`: as OpenImageStream, except that
    // above a scale of 1 a built-in picture comes from the double-size archive when it has it.
    ImageSource OpenImageSource(std::string_view name, double scale) const;

    // The process-wide repository; created on first use when no RepositoryScope made it.
    static TOrvoImageProvider& Instance();

private:
    bool archiveHas(const std::string& entryName) const;

    std::vector<std::unique_ptr<TOrvoImage>> FImages;
    std::unique_ptr<PictureArchive> FZipFile; // null when there is no archive
    std::unique_ptr<PictureArchive> FDoubleZipFile; // the double-size archive; null without one
};

// Gives the process-wide repository a lifetime: created here (after the QApplication, so that
// the first screen can be read) and destroyed, with DataFolder cleared, at the end of the scope.
class RepositoryScope {
public:
    RepositoryScope();
    ~RepositoryScope();
    RepositoryScope(const RepositoryScope&) = delete;
    RepositoryScope& operator=(const RepositoryScope&) = delete;
};

// The process-wide repository's GetImageRes.
TOrvoImage* RepositoryImage(std::string_view name);

// The message of a picture that must exist but exists nowhere.
std::string MissingResourceMessage(std::string_view name);

// picture := the named repository picture. When it exists nowhere: with optional false raises
// EOrvoError "Internal error : missing <name> resource from repository !", with optional true
// returns false and leaves picture unchanged.
bool LoadPicture(Bitmap& picture, std::string_view name, bool optional = false);

// png := the PNG encoding of bitmap. Throws ImageError (for example for an empty bitmap).
void BitmapToPng(const Bitmap& bitmap, std::vector<std::uint8_t>& png);
// bitmap := the picture of the PNG bytes. Throws ImageError for bytes that are not a PNG.
void GraphicToBitmap(const std::vector<std::uint8_t>& png, Bitmap& bitmap);

} // namespace orvo
