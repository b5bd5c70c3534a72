#pragma once
// The loaded project as JSON, for support and for tests: everything the project file holds, by the
// names the program uses, with the pictures reduced to their sizes.
#include <QJsonObject>

namespace orvo {

class TOrvoViews;
struct Layer;

QJsonObject LayerJson(const Layer& layer);
QJsonObject ProjectJson(const TOrvoViews& views, double fileVersion);

} // namespace orvo
