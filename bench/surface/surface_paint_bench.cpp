// How much the drawing surface costs over drawing its pictures with QPainter directly.
//
// The scene: a 1920 x 1080 desktop capture, a 12-megapixel photo shown 1280 wide and 20 rotated,
// semi-transparent tooth layers with alpha. BM_SurfacePaint paints the widget as a paint event
// does, which for an unchanged scene copies the kept picture; BM_SurfaceFullRepaint paints the
// whole scene anew each time; BM_DirectQPainter draws the same 22 prepared images with a bare
// QPainter. BM_SurfaceFullRepaint / BM_DirectQPainter is the surface's overhead. BM_DragRepaint
// paints only what moving one tooth by 5 px touches.
//
// Run (release build): build/bin/bench_surface_paint
// Reported counters: "pixels" is the number of widget pixels a call paints.
#include "image/qt/qimage_convert.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/surface_geometry.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace orvo {
namespace {

constexpr QSize kScreen(1920, 1080);

Bitmap pattern(int w, int h, bool alpha, int seed)
{
    Bitmap b(w, h, alpha, Bitmap::Init::Uninitialized);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = std::uint8_t(x * 7 + seed);
            p[1] = std::uint8_t(y * 3 + seed * 5);
            p[2] = std::uint8_t((x + y) ^ seed);
            // A tooth: opaque inside an ellipse, transparent around it.
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            p[3] = alpha ? (dx * dx + dy * dy < 1.0 ? 255 : 0) : 255;
        }
    }
    return b;
}

struct Scene {
    Scene()
    {
        surface = std::make_unique<DrawingSurface>();
        surface->resize(kScreen);
        surface->layer(0).bitmap = pattern(kScreen.width(), kScreen.height(), false, 1);
        const int photo = surface->addLayer();
        surface->layer(photo).bitmap = pattern(4000, 3000, false, 2);
        surface->layer(photo).ResizedWidth = 1280;
        surface->layer(photo).ResizedHeight = 960;
        surface->layer(photo).PosX = 320;
        surface->layer(photo).PosY = 60;
        surface->layer(photo).VisibleBox = false;
        for (int t = 0; t < 20; ++t) {
            const int i = surface->addLayer();
            SurfaceLayer& l = surface->layer(i);
            l.bitmap = pattern(150, 260, true, 10 + t);
            l.PosX = 380 + (t % 10) * 120;
            l.PosY = 200 + (t / 10) * 360;
            l.Rotate = -20.0 + 4.0 * t;
            l.Transparency = 210;
            l.VisibleBox = false;
        }
        surface->setCurrentLayer(0);
        target = QImage(kScreen, QImage::Format_RGB32);
        // Prepare every layer once, as the first paint on screen would.
        surface->render(&target);
    }

    std::unique_ptr<DrawingSurface> surface;
    QImage target;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_SurfacePaint(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.surface->render(&s.target, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(s.target.constBits());
    }
    state.counters["pixels"] = double(kScreen.width()) * kScreen.height();
}

void BM_SurfaceFullRepaint(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.surface->setBackgroundColor(s.surface->backgroundColor()); // the kept picture is painted anew
        s.surface->render(&s.target, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(s.target.constBits());
    }
    state.counters["pixels"] = double(kScreen.width()) * kScreen.height();
}

void BM_DirectQPainter(benchmark::State& state)
{
    Scene& s = scene();
    // The same prepared images the surface keeps: premultiplied, the photo scaled once.
    std::vector<QImage> images;
    std::vector<QTransform> transforms;
    std::vector<double> opacities;
    for (int i = 0; i < s.surface->layerCount(); ++i) {
        const SurfaceLayer& l = s.surface->layer(i);
        const QSize shown = displayedSize(l, i == 0);
        QImage img = toQImage(l.bitmap);
        if (img.size() != shown)
            img = img.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        images.push_back(img.convertToFormat(l.bitmap.hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
        transforms.push_back(boxToWidget(l, shown, QPoint()));
        opacities.push_back(i == 0 ? 1.0 : l.Transparency / 255.0);
    }
    for (auto _ : state) {
        QPainter p(&s.target);
        p.fillRect(s.target.rect(), QColor(240, 240, 240));
        for (std::size_t i = 0; i < images.size(); ++i) {
            p.setTransform(transforms[i]);
            p.setOpacity(opacities[i]);
            p.setRenderHint(QPainter::SmoothPixmapTransform, transforms[i].type() > QTransform::TxTranslate);
            p.drawImage(QPointF(0, 0), images[i]);
        }
        p.end();
        benchmark::DoNotOptimize(s.target.constBits());
    }
    state.counters["pixels"] = double(kScreen.width()) * kScreen.height();
}

void BM_DragRepaint(benchmark::State& state)
{
    Scene& s = scene();
    const int tooth = s.surface->layerCount() - 1;
    SurfaceLayer& l = s.surface->layer(tooth);
    const QSize shown = displayedSize(l, false);
    int step = 0;
    double pixels = 0;
    // The tooth is held by the mouse, as in a real drag: the surface paints what it touches
    // directly until the button is released.
    s.surface->setMouseInteraction(MouseInteraction::MoveLayers);
    const QPointF grip = boxToWidget(l, shown, s.surface->margin()).map(QPointF(shown.width() / 2.0, shown.height() / 2.0));
    QMouseEvent press(QEvent::MouseButtonPress, grip, s.surface->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(s.surface.get(), &press);
    for (auto _ : state) {
        const QRect before = boxBounds(l, shown, s.surface->margin());
        l.PosX += (step++ % 2 == 0) ? 5 : -5;
        const QRect touched = before.united(boxBounds(l, shown, s.surface->margin())).adjusted(-7, -7, 7, 7);
        s.surface->render(&s.target, touched.topLeft(), QRegion(touched), QWidget::RenderFlags());
        pixels = double(touched.width()) * touched.height();
        benchmark::DoNotOptimize(s.target.constBits());
    }
    QMouseEvent release(QEvent::MouseButtonRelease, grip, s.surface->mapToGlobal(grip), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(s.surface.get(), &release);
    s.surface->setMouseInteraction(MouseInteraction::None);
    state.counters["pixels"] = pixels;
}

// The one-time cost when a 12-megapixel photo arrives on a layer shown 1280 wide: its prepared,
// pre-scaled copy is made on the first paint.
void BM_PrepareLargePhoto(benchmark::State& state)
{
    DrawingSurface surface;
    surface.resize(kScreen);
    const int photo = surface.addLayer();
    SurfaceLayer& l = surface.layer(photo);
    l.ResizedWidth = 1280;
    l.ResizedHeight = 960;
    const Bitmap picture = pattern(4000, 3000, false, 3);
    QImage target(kScreen, QImage::Format_RGB32);
    for (auto _ : state) {
        l.bitmap = Bitmap(); // a new picture each time: nothing prepared can be reused
        l.bitmap = picture;
        state.PauseTiming();
        l.bitmap.bits(); // a buffer of its own, so the copy is not counted
        state.ResumeTiming();
        surface.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    }
}

BENCHMARK(BM_PrepareLargePhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvo

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1); // no window is shown
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
