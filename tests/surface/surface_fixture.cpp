/*
 * Shows a DrawingSurface at the size of the test parameter and turns test steps into Qt mouse
 * events on it. Points are widget coordinates, so a test first converts a layer's box point and
 * then presses, moves and releases there. LayerEvents listens to the same surface and keeps what
 * it raises, in order.
 */
#include "surface_fixture.h"

#include "platform/surface/surface_geometry.h"

#include <QTest>

namespace orvo::test {

void SurfaceTest::SetUp()
{
    surface = std::make_unique<DrawingSurface>();
    surface->resize(GetParam().widget);
    surface->layer(0).bitmap = Bitmap(GetParam().background.width(), GetParam().background.height());
    surface->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.get(), 15000));
    // Margins depend on the widget's size, so another size would spoil the positions a case
    // expects.
    ASSERT_EQ(surface->size(), GetParam().widget) << "the window manager changed the size";
}

void SurfaceTest::TearDown() { surface.reset(); }

int SurfaceTest::addLayer(int x, int y, int w, int h, Rgba colour)
{
    const int index = surface->addLayer();
    SurfaceLayer& l = surface->layer(index);
    l.bitmap = Bitmap(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            l.bitmap.setPixel(px, py, colour);
    l.PosX = x;
    l.PosY = y;
    surface->updateSurface();
    return index;
}

QPoint SurfaceTest::boxPoint(int index, double fx, double fy) const
{
    const SurfaceLayer& l = surface->layer(index);
    const QSize shown = displayedSize(l, index == 0);
    return boxToWidget(l, shown, surface->margin()).map(QPointF(fx * shown.width(), fy * shown.height())).toPoint();
}

void SurfaceTest::press(QPoint widget) { QTest::mousePress(surface.get(), Qt::LeftButton, {}, widget); }

void SurfaceTest::moveTo(QPoint widget)
{
    // QTest::mouseMove keeps the pressed button, so the widget sees a real drag.
    QTest::mouseMove(surface.get(), widget);
}

void SurfaceTest::release(QPoint widget) { QTest::mouseRelease(surface.get(), Qt::LeftButton, {}, widget); }

void SurfaceTest::drag(QPoint from, QPoint to, int steps)
{
    press(from);
    // Multiplying before dividing makes the last step land exactly on the end point: from 0 to 100
    // in 4 steps gives 25, 50, 75, 100.
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release(to);
}

LayerEvents::LayerEvents(DrawingSurface& surface)
{
    // The lambda writes into this object, so the destructor has to disconnect it.
    connection = QObject::connect(&surface, &DrawingSurface::layerNotify, &surface,
                     [this](int layer, LayerEvent e) { events.emplace_back(layer, e); });
}

int LayerEvents::count(LayerEvent e) const
{
    return int(std::count_if(events.begin(), events.end(), [&](const auto& p) { return p.second == e; }));
}

} // namespace orvo::test
