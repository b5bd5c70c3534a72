#pragma once
// A DrawingSurface shown on the X server, with layer 0 holding a background picture, and helpers
// that drive it with real mouse events.
#include "platform/surface/drawing_surface.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvo::test {

struct SurfaceSize {
    const char* name;
    QSize widget;
    QSize background;
};

// A surface filled by its background, one whose background is smaller (centring margins on both
// axes), and the set-up screen of a 1920 x 1040 work area: the design picture scaled by 26/27 to
// 1848 x 1040 leaves a margin of 36 pixels left and right.
inline const SurfaceSize kSurfaceSizes[] = {
    {"Fills", {1000, 700}, {1000, 700}},
    {"Margins", {1000, 700}, {928, 640}},
    {"WorkArea1920x1040", {1920, 1040}, {1848, 1040}},
};

inline std::string surfaceSizeName(const ::testing::TestParamInfo<SurfaceSize>& info) { return info.param.name; }

class SurfaceTest : public ::testing::TestWithParam<SurfaceSize> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layer with an opaque picture of w x h at (x, y) in surface-picture pixels.
    int addLayer(int x, int y, int w, int h, Rgba colour = {200, 40, 40, 255});
    // The widget position of a surface-picture point.
    QPoint widgetPos(QPoint surfacePos) const { return surface->surfaceToWidget(surfacePos); }
    // The widget position of a point of layer `index`'s displayed box (fractions of its size).
    QPoint boxPoint(int index, double fx, double fy) const;

    void press(QPoint widget);
    void moveTo(QPoint widget);
    void release(QPoint widget);
    void drag(QPoint from, QPoint to, int steps = 4);

    std::unique_ptr<DrawingSurface> surface;
};

// Records the layer events the surface raises.
struct LayerEvents {
    explicit LayerEvents(DrawingSurface& surface);
    ~LayerEvents() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    std::vector<std::pair<int, LayerEvent>> events;
    int count(LayerEvent e) const;
};

} // namespace orvo::test
