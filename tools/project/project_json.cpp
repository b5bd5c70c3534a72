/*
 * Turns a loaded project into a JSON tree for reading by people and tests. ProjectJson walks the
 * views, each view its contours, teeth and layers, and small helpers format the leaves. Nothing in
 * the project is changed. Arrays keep the order of the loops that fill them, but QJsonObject sorts
 * its keys, so the order in which keys are listed here does not show in the output.
 */
#include "project_json.h"

#include "model/orvo_views.h"
#include "model/layer.h"
#include "platform/surface/vector_object_format.h"

#include <QJsonArray>

namespace orvo {

namespace {

// Gives the four edges, not a size; the ClientAreaBox keys of LayerJson give width and height
// instead.
QJsonObject rectJson(const Rect& r)
{
    return QJsonObject{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}

QString hexColor(Color c)
{
    // Pads to eight digits, so 0xff8040 gives "0x00FF8040". toUpper also raises the prefix, and
    // the replace puts it back; no hex digit is an X, so nothing else can match.
    return QString("0x%1").arg(c, 8, 16, QChar('0')).toUpper().replace("0X", "0x");
}

// The colour appears twice, as a plain number for comparing and as hex for reading. Of the picture
// only the size is given, not the pixels.
QJsonObject contourJson(const TOrvoContour& contour)
{
    return QJsonObject{
        {"type", ContourTypeName(contour.ContourType())},
        {"enabled", contour.Enabled()},
        {"inited", contour.Inited()},
        {"active", contour.Active()},
        {"color", qint64(contour.Color())},
        {"colorHex", hexColor(contour.Color())},
        {"lineSize", contour.LineSize()},
        {"noiseSize", contour.NoiseSize()},
        {"pictureWidth", contour.IniBitmap().width()},
        {"pictureHeight", contour.IniBitmap().height()},
    };
}

QJsonObject toothJson(const TOrvoTooth& tooth)
{
    return QJsonObject{
        {"number", tooth.ToothIndex()},
        {"enabled", tooth.Enabled()},
        {"active", tooth.Active()},
        {"initialRect", rectJson(tooth.InitialRect())},
        {"layer", LayerJson(tooth.Layer())},
    };
}

// Which kind of annotation block the view holds, and for ours what it holds. A damaged block of
// ours is reported here; loading the project does not read the block, opening the view does.
QJsonObject annotationJson(std::span<const std::uint8_t> block)
{
    // The size is recorded before the block is classified, so it is present for all kinds,
    // including those whose content is not read.
    QJsonObject json{{"bytes", qint64(block.size())}};
    switch (ClassifyAnnotationBlock(block)) {
    case AnnotationBlockKind::Empty:
        json["kind"] = "none";
        break;
    case AnnotationBlockKind::Foreign:
        json["kind"] = "foreign";
        break;
    case AnnotationBlockKind::Orvo:
        json["kind"] = "orvo";
        // The version is stored outside the try, so it remains in the output when the content
        // turns out to be damaged.
        json["version"] = vectorObjectStreamVersion(block);
        // Reading throws before "markers" is set, so a damaged block has "damaged" and neither
        // "markers" nor "mmPerPixel". Only ObjectFormatError is turned into a report; other
        // exceptions go on to the caller. An intact block without a scale simply lacks
        // "mmPerPixel".
        try {
            const AnnotationContent content = readAnnotationContent(block);
            json["markers"] = qint64(content.objects.size());
            if (content.mmPerPixel)
                json["mmPerPixel"] = *content.mmPerPixel;
        } catch (const ObjectFormatError& e) {
            json["damaged"] = QString::fromUtf8(e.what());
        }
        break;
    }
    return json;
}

QJsonObject viewJson(const TOrvoCustomView& view)
{
    // Contours follow kAllContourTypes and teeth follow their index, so two dumps can be compared
    // entry by entry. The view must hold a contour for each of those types, as the result is
    // dereferenced directly.
    QJsonArray contours;
    for (TOrvoContourType type : kAllContourTypes)
        contours.append(contourJson(*view.Contours(type)));
    QJsonArray teeth;
    for (int i = 0; i < view.ToothCount(); ++i)
        teeth.append(toothJson(*view.Teeth(i)));
    return QJsonObject{
        {"type", ViewTypeName(view.ViewType())},
        {"enabled", view.Enabled()},
        {"active", view.Active()},
        {"transparency", view.Transparency()},
        {"fixedAngle", view.FixedAngle()},
        {"cropRect", rectJson(view.CropRect())},
        {"imageLayer", LayerJson(view.ImageLayer())},
        {"axesLayer", LayerJson(view.AxesLayer())},
        {"contours", contours},
        {"teeth", teeth},
        {"annotationBytes", qint64(view.ObjectStream().size())},
        {"annotations", annotationJson(view.ObjectStream())},
    };
}

} // namespace

// Dotted names such as "Magnify.Rate" are single flat keys, not nested objects. Name is converted
// with its explicit length and as Latin-1, so each byte becomes one character: no byte is rejected
// and an embedded zero does not cut the name short.
QJsonObject LayerJson(const Layer& l)
{
    return QJsonObject{
        {"Name", QString::fromLatin1(l.Name.data(), qsizetype(l.Name.size()))},
        {"ResizedWidth", l.ResizedWidth},
        {"ResizedHeight", l.ResizedHeight},
        {"Visible", l.Visible},
        {"VisibleBox", l.VisibleBox},
        {"Selectable", l.Selectable},
        {"Transparency", l.Transparency},
        {"PosX", l.PosX},
        {"PosY", l.PosY},
        {"RotateCenterX", l.RotateCenterX},
        {"RotateCenterY", l.RotateCenterY},
        {"fRotateCenterX", l.fRotateCenterX},
        {"fRotateCenterY", l.fRotateCenterY},
        {"ResizeCenterX", l.ResizeCenterX},
        {"ResizeCenterY", l.ResizeCenterY},
        {"Rotate", l.Rotate},
        {"Cropped", l.Cropped},
        {"Locked", l.Locked},
        {"ClientAreaBox.Left", l.ClientAreaBox.left},
        {"ClientAreaBox.Top", l.ClientAreaBox.top},
        {"ClientAreaBox.Width", l.ClientAreaBox.width},
        {"ClientAreaBox.Height", l.ClientAreaBox.height},
        {"Magnify.Enabled", l.MagnifyEnabled},
        {"Magnify.Rate", l.MagnifyRate},
        {"Magnify.Style", l.MagnifyStyle},
        {"Magnify.Source", l.MagnifySource},
        {"Operation", l.Operation},
        {"ResampleFilter", l.ResampleFilter},
        {"UseResampleFilter", l.UseResampleFilter},
        {"IsMask", l.IsMask},
        {"DrawOuter", l.DrawOuter},
    };
}

// The file version comes from the caller and is not taken from the views; it must belong to the
// same file they were loaded from. Every type in kAllViewTypes gets an entry, disabled views
// included, with "enabled" telling them apart.
QJsonObject ProjectJson(const TOrvoViews& views, double fileVersion)
{
    QJsonArray viewArray;
    for (TOrvoViewType type : kAllViewTypes)
        viewArray.append(viewJson(*views.Views(type)));
    return QJsonObject{
        {"patientName", views.PatientName()},
        {"fileVersion", fileVersion},
        {"views", viewArray},
        {"activeViewType", ViewTypeName(views.ActiveViewType())},
    };
}

} // namespace orvo
