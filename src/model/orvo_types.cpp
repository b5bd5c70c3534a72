/*
 * Maps the view and contour enumerations to their names, default colours and picture suffixes,
 * with a fallback after each switch for values outside the enumeration.
 */
#include "model/orvo_types.h"

namespace orvo {

const char* ViewTypeName(TOrvoViewType type)
{
    switch (type) {
    case vtVestibular: return "vtVestibular";
    case vtOcclusar: return "vtOcclusar";
    case vtProfile: return "vtProfile";
    case vt12Hour: return "vt12Hour";
    }
    return "";
}

const char* ContourTypeName(TOrvoContourType type)
{
    switch (type) {
    case ctImage: return "ctImage";
    case ctInitial: return "ctInitial";
    case ctOrdtodontic: return "ctOrdtodontic";
    case ctProsthetic: return "ctProsthetic";
    case ctLines: return "ctLines";
    }
    return "";
}

Color DefaultContourColor(TOrvoContourType type)
{
    switch (type) {
    case ctImage: return clNone;
    // Red sits in the low byte of a Color: clRed is 0x000000FF, clBlue 0x00FF0000.
    case ctInitial: return clRed;
    case ctOrdtodontic: return clYellow;
    case ctProsthetic: return clBlue;
    case ctLines: return clLime;
    }
    return clNone;
}

const char* DefaultPictureSuffix(TOrvoContourType type)
{
    switch (type) {
    case ctImage: return "";
    case ctInitial: return "_1";
    case ctOrdtodontic: return "_2";
    case ctProsthetic: return "_3";
    case ctLines: return "_4";
    }
    // The same answer as for ctImage, so a caller cannot tell an out-of-range type from the
    // photograph.
    return "";
}

} // namespace orvo
