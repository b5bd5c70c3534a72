/*
 * Decides how a loaded picture enters the project and how tiles and the open dialog present it.
 * The functions keep no state between calls; StoreLoadedPicture is the one that changes the
 * project, through the contour it is given and that contour's view. For a photo it trims, checks
 * the size against the view's crop rectangle, sets the new rectangle, cuts the earlier drawings
 * and stores last. A drawing is only cut to the rectangle already there, if one is set.
 */
#include "dialogs/load_patient_image_rules.h"

#include "model/orvo_contour.h"
#include "model/orvo_custom_view.h"
#include "image/crop.h"

#include <QImageReader>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace orvo {

Rect CropRectOfTrim(const Rect& trimmed)
{
    // An area from 10 up to but not including 110 keeps columns 10 to 109, so right becomes 109
    // and the width reads 99 for 100 columns.
    return Rect{trimmed.left, trimmed.top, trimmed.right - 1, trimmed.bottom - 1};
}

Rect KeptArea(const Rect& cropRect)
{
    // The exact inverse of CropRectOfTrim: a right edge of 109 becomes 110 again.
    return Rect{cropRect.left, cropRect.top, cropRect.right + 1, cropRect.bottom + 1};
}

Bitmap CutToCropRect(const Bitmap& picture, const Rect& cropRect)
{
    return cropped(picture, KeptArea(cropRect));
}

TrimmedPhoto TrimPhoto(const Bitmap& photo)
{
    const Rect trimmed = autoCropRect(photo, dominantColor(photo), kTrimTolerance);
    // Both members describe one area: the picture is cut with the exclusive rectangle, the stored
    // one is converted. A drawing later cut through CutToCropRect therefore covers the same
    // columns and rows.
    return TrimmedPhoto{CropRectOfTrim(trimmed), cropped(photo, trimmed)};
}

CropCheck CheckCropRect(const Rect& current, const Rect& candidate)
{
    // Only sizes are compared. A photo of equal size trimmed at another position agrees, and
    // StoreLoadedPicture then moves the view's rectangle there.
    if (current.width() > 0 && current.width() != candidate.width())
        return CropCheck::WidthDiffers;
    if (current.height() > 0 && current.height() != candidate.height())
        return CropCheck::HeightDiffers;
    return CropCheck::Agrees;
}

bool CutWhenPhotoArrives(TOrvoContourType type, bool enabled, bool hasOwnPicture, int width, int height,
                         const Rect& cropRect)
{
    if (type == ctImage || type == ctLines || !enabled || !hasOwnPicture)
        return false;
    const Rect kept = KeptArea(cropRect);
    // Strict on both sides: for a stored width of 99 the kept width is 100, so a drawing 100 wide
    // stays whole, and one 101 wide is cut only if it is also too high.
    return width > kept.width() && height > kept.height();
}

bool CutOnArrival(const Rect& cropRect)
{
    return cropRect.width() > 0 && cropRect.height() > 0;
}

namespace {

// A drawing cut together with the picture derived from it: recolouring works pixel by pixel,
// so the cut recoloured picture is exactly the recoloured cut picture, and a 24-megapixel
// drawing need not be recoloured again.
void cutContour(TOrvoContour& contour, const Rect& cropRect)
{
    contour.SetIEBitmapRecolored(CutToCropRect(contour.IniBitmap(), cropRect),
                                 CutToCropRect(contour.ShownBitmap(), cropRect));
}

} // namespace

StoreOutcome StoreLoadedPicture(TOrvoContour& contour, const Bitmap& loaded)
{
    StoreOutcome outcome;
    // Together with the default kind NotEnabled this is already the complete answer for a disabled
    // contour.
    outcome.picture = loaded;
    if (!contour.Enabled())
        return outcome;
    TOrvoCustomView& view = *contour.View();
    if (contour.ContourType() == ctImage) {
        TrimmedPhoto photo = TrimPhoto(loaded);
        // Tested before the first change, so a refusal leaves the view, its drawings and the
        // contour as they were.
        if (CheckCropRect(view.CropRect(), photo.cropRect) != CropCheck::Agrees) {
            outcome.kind = StoreOutcome::Kind::Refused;
            return outcome;
        }
        view.SetCropRect(photo.cropRect);
        for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic}) {
            TOrvoContour& drawing = *view.Contours(type);
            const Bitmap& current = drawing.IEBitmap();
            if (!CutWhenPhotoArrives(type, drawing.Enabled(), !drawing.IsDefaultImage(), current.width(),
                                     current.height(), photo.cropRect))
                continue;
            cutContour(drawing, photo.cropRect);
            // Only drawings really cut are reported, so that the caller cuts just their tiles.
            outcome.cutDrawings.push_back(type);
        }
        outcome.picture = std::move(photo.picture);
    } else if (CutOnArrival(view.CropRect())) {
        outcome.picture = CutToCropRect(loaded, view.CropRect());
    }
    contour.SetIEBitmap(outcome.picture);
    outcome.kind = StoreOutcome::Kind::Stored;
    return outcome;
}

TileLook TileLookOf(bool enabled, bool inited)
{
    TileLook look;
    look.enabled = enabled;
    look.style = enabled ? TileStyle::CropShadow : TileStyle::Solid;
    // That inited implies enabled is the caller's duty and is not checked here.
    look.ownPicture = inited;
    look.greyed = !enabled;
    return look;
}

TileLook TileLookOf(const TOrvoContour& contour)
{
    return TileLookOf(contour.Enabled(), contour.Inited());
}

TileStyle HoverStyle(TileStyle style, bool entering)
{
    // Only the two shadow styles swap, so a repeated enter, or a leave without an enter, returns
    // the style unchanged.
    if (entering && style == TileStyle::CropShadow)
        return TileStyle::SoftShadow;
    if (!entering && style == TileStyle::SoftShadow)
        return TileStyle::CropShadow;
    return style;
}

const char* PlaceholderName(TOrvoViewType view, TOrvoContourType contour)
{
    // The drawings share one placeholder across all views; only the photo goes on to the switch by
    // view.
    switch (contour) {
    case ctImage:
        break;
    case ctInitial:
        return "load-view-I";
    case ctOrdtodontic:
        return "load-view-O";
    case ctProsthetic:
        return "load-view-F";
    case ctLines:
        return "load-view-A";
    }
    switch (view) {
    case vtVestibular:
        return "frontal";
    case vtOcclusar:
        return "occlusal";
    case vtProfile:
        return "profil";
    case vt12Hour:
        return "ora12";
    }
    // Reached only for a value outside the enumerators above.
    return "frontal";
}

namespace {

// Spellings of one format, shown as one entry under the first one's name.
const QStringList kSpellingGroups[] = {
    {QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("jpe"), QStringLiteral("jfif")},
    {QStringLiteral("tiff"), QStringLiteral("tif")},
};

// Expects lower case, because contains() is case-sensitive. "jpe" gives JPEG; "png" is in no group
// and gives PNG.
QString formatNameOf(const QString& suffix)
{
    for (const QStringList& group : kSpellingGroups)
        if (group.contains(suffix))
            return group.front().toUpper();
    return suffix.toUpper();
}

} // namespace

QString ImageOpenFilter(const QList<QByteArray>& readerFormats)
{
    QStringList suffixes;
    for (const QByteArray& format : readerFormats)
        suffixes << QString::fromLatin1(format).toLower();
    // Our own decoders read these whatever plug-ins Qt has.
    suffixes << QStringLiteral("jpg") << QStringLiteral("jpeg") << QStringLiteral("png");
    // An empty suffix would otherwise become the pattern "*.". Removing duplicates matters because
    // Qt's readers usually list jpg and png too.
    suffixes.removeAll(QString());
    suffixes.removeDuplicates();
    std::sort(suffixes.begin(), suffixes.end());

    QMap<QString, QStringList> byFormat; // sorted by format name
    QStringList all;
    for (const QString& suffix : suffixes) {
        const QString pattern = QStringLiteral("*.") + suffix;
        all << pattern;
        byFormat[formatNameOf(suffix)] << pattern;
    }
    // With no reader formats the result is "Common Graphic Files (*.jpeg *.jpg *.png);;All Files
    // (*);;JPEG (*.jpeg *.jpg);;PNG (*.png)".
    QStringList filter;
    filter << QStringLiteral("Common Graphic Files (%1)").arg(all.join(QLatin1Char(' ')));
    filter << QStringLiteral("All Files (*)");
    for (auto it = byFormat.cbegin(); it != byFormat.cend(); ++it)
        filter << QStringLiteral("%1 (%2)").arg(it.key(), it.value().join(QLatin1Char(' ')));
    return filter.join(QStringLiteral(";;"));
}

QString ImageOpenFilter()
{
    return ImageOpenFilter(QImageReader::supportedImageFormats());
}

} // namespace orvo
