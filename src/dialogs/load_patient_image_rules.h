#pragma once
// What the photo page decides, without a window: the crop rectangle of a view and how a picture
// is cut to it, whether a replacement photo is accepted, which drawings are cut when the photo
// arrives, how a loaded picture goes into the project, how a tile looks, and the list of file
// types the open dialog offers.
#include "model/orvo_types.h"
#include "image/bitmap.h"
#include "image/rect.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace orvo {

class TOrvoContour;

// ---- The crop rectangle of a view -------------------------------------------------------------
//
// A view's CropRect is kept as project files have always stored it: left and top are the first
// column and row of the photo that are kept, right and bottom the LAST ones kept. Its width and
// height are therefore right − left and bottom − top, one less than the number of columns and
// rows kept. The picture core counts the other way (right and bottom exclusive); the two
// functions below are the only places that convert.

// The CropRect of a trimmed area given as the picture core returns it (right/bottom exclusive).
Rect CropRectOfTrim(const Rect& trimmed);
// The area a crop to `cropRect` keeps, right/bottom exclusive: up to and with its last column
// and row.
Rect KeptArea(const Rect& cropRect);
// `picture` cut to `cropRect` (clipped to the picture, as every crop is).
Bitmap CutToCropRect(const Bitmap& picture, const Rect& cropRect);

// The tolerance per channel within which a pixel counts as the photo's border colour.
inline constexpr int kTrimTolerance = 20;

// A photo without the border of its most frequent colour, and the CropRect that names it.
struct TrimmedPhoto {
    Rect cropRect;
    Bitmap picture;
};
TrimmedPhoto TrimPhoto(const Bitmap& photo);

// Whether a photo trimmed to `candidate` may replace the view's photo: the view's sizes must
// stay as they are, unless none is fixed yet (a width or height of 0 fixes nothing). The width
// is tested first.
enum class CropCheck { Agrees, WidthDiffers, HeightDiffers };
CropCheck CheckCropRect(const Rect& current, const Rect& candidate);

// The message of a refused replacement photo.
inline constexpr const char* kChangeWorkImagesMessage = "Please Create a New Orvo Project in order to change work images";

// Whether a contour's picture, already loaded when the view's photo arrives with `cropRect`, is
// cut to it: only the three contour drawings (never the photo or the reference lines), only an
// enabled contour with a picture of its own, and only a picture larger than the kept area in
// both directions. A drawing that already has the kept size (loaded after an earlier photo of
// the same trimmed size) is left as it is.
bool CutWhenPhotoArrives(TOrvoContourType type, bool enabled, bool hasOwnPicture, int width, int height,
                         const Rect& cropRect);
// Whether a drawing loaded now is cut to the view's CropRect: once the view has a photo.
bool CutOnArrival(const Rect& cropRect);

// ---- A loaded picture into the project --------------------------------------------------------

struct StoreOutcome {
    enum class Kind {
        NotEnabled, // the contour is not enabled: nothing is stored
        Refused,    // a replacement photo of another trimmed size: nothing changed
        Stored,
    };
    Kind kind = Kind::NotEnabled;
    // What the tile shows now: the loaded picture as trimmed or cut (the loaded picture itself
    // when nothing was stored).
    Bitmap picture;
    // Drawings of the view that were cut to the new CropRect, in the order they were cut.
    std::vector<TOrvoContourType> cutDrawings;
};

// Puts a picture just read from a file into `contour` the way the photo page does: a photo is
// trimmed and fixes (or must match) the view's CropRect, and cuts the view's earlier drawings;
// a drawing is cut to the view's CropRect once there is one. The pictures are stored at the
// resolution they were loaded at, less what is cut away.
StoreOutcome StoreLoadedPicture(TOrvoContour& contour, const Bitmap& loaded);

// ---- Tiles ---------------------------------------------------------------------------------------

enum class TileStyle {
    CropShadow, // an enabled tile: a drop shadow around the fitted picture
    SoftShadow, // an enabled tile under the mouse: a softer, wider shadow
    Solid,      // a disabled tile: flat
};

struct TileLook {
    bool enabled = false;
    TileStyle style = TileStyle::Solid;
    bool ownPicture = false; // the contour's picture, else the placeholder
    bool greyed = false;     // the placeholder nearly grey (saturation kGreyedSaturation)
};
// `enabled`: the contour is enabled (its own flag and its view's); `inited`: enabled and
// holding a picture of its own. A disabled tile shows its placeholder nearly grey, also when
// its contour kept a picture from before it was disabled: a tile in colour would look in use.
TileLook TileLookOf(bool enabled, bool inited);
TileLook TileLookOf(const TOrvoContour& contour);
inline constexpr int kGreyedSaturation = -80;

// The style after the mouse entered (true) or left (false) the tile; flat tiles do not change.
TileStyle HoverStyle(TileStyle style, bool entering);

// The repository picture a tile shows while its contour has no picture of its own.
const char* PlaceholderName(TOrvoViewType view, TOrvoContourType contour);

// ---- The open dialog ---------------------------------------------------------------------------

inline constexpr const char* kOpenImageTitle = "Select corresponding Orvo Image";

// The open dialog's filter (Qt form, entries separated by ";;"): "Common Graphic Files" with
// every format the picture loader reads — the formats of Qt's readers (`readerFormats`, as
// QImageReader::supportedImageFormats lists them) together with our own JPEG and PNG decoders —
// then "All Files", then one entry per format, the spellings of one format (jpg, jpeg) in one
// entry.
QString ImageOpenFilter(const QList<QByteArray>& readerFormats);
// The same for the readers of this process.
QString ImageOpenFilter();

} // namespace orvo
