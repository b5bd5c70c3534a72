#pragma once
// Painting of a DrawingSurface: the prepared (premultiplied, pre-scaled) copies of the layer and
// object pictures, and the scene drawn into the widget or into a Bitmap.
#include "platform/surface/drawing_surface.h"
#include "image/parallel.h"
#include "platform/surface/surface_frame.h"

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace orvo {

// The inside of a repaint of the kept scene picture (surface_scene_bands.h).
struct PendingPicture;
struct ScenePlan;
struct SceneStep;

class SurfaceRenderer {
public:
    explicit SurfaceRenderer(DrawingSurface& surface) : m_surface(surface) {}

    void paintWidget(const QRegion& exposed);
    void paintInto(Bitmap& destination);
    QImage paintArea(const QRect& area);

    // While a resize drag runs, layers are drawn from their last prepared copy, stretched, instead
    // of being scaled anew for each mouse move.
    void setInteractiveScaling(bool on) { m_interactiveScaling = on; }

    // The selection's dashes walk along its edge.
    void advanceSelectionDashes() { m_dashOffset = (m_dashOffset + 1) % 6; }

    void forget(const SurfaceLayer* layer);
    // Hands what releaseLater holds to a worker; also when idle, should no paint come.
    void release();
    // Frees it all, the spare copy of a forgotten layer with it, and returns once it is.
    void releaseNow()
    {
        m_spare = QImage();
        release();
        m_release.Wait();
    }
    // Gives a picture's memory back on a worker thread once the next paint is done, where this
    // was its last holder: freeing a large picture takes the system a while, and holds up every
    // thread that touches new memory meanwhile, a composition's or a paint's. Without workers it
    // is given back here and now, so that nothing piles up.
    template <typename Holder>
    void releaseLater(Holder holder)
    {
        if (ParallelThreadCount() == 1)
            return;
        m_letGo.push_back(std::make_shared<Holder>(std::move(holder)));
        whenIdle(m_releaseQueued, &SurfaceRenderer::release);
    }
    // The background colour or the backdrop changed: the kept scene picture is painted anew.
    void invalidateScene()
    {
        m_scene.valid = false;
        m_requested.valid = false;
    }
    // The widget pixels whose picture differs from when this was last asked (or a repaint was
    // last requested, see noteRequested): layers added, removed or changed, their frames and
    // grips, the selection, the objects. Everything the first time and after invalidateScene.
    QRegion changedRegion();
    // A repaint of what changed was requested by other means (a drag repaints its own path).
    void noteRequested() { (void)changedRegion(); }
    std::int64_t scenePixelsPainted() const { return m_scenePixels; }

    // Widget pixels touched by drawing layer `index` with its frame and grips.
    QRect layerPaintBounds(int index) const;
    // Widget pixels touched by drawing the selection with its grips.
    QRect selectionPaintBounds() const;
    QPolygonF selectionPolygon() const;

private:
    struct Prepared {
        Bitmap source; // shares the layer's pixels: a write to the layer detaches, so we notice
        QSize size;
        bool smooth = true;
        qreal ratio = 1.0;
        QImage image;
        // False while rows of `image` are unconverted: a repaint put them straight into the scene
        // picture instead, and they are converted when the copy is first drawn from.
        bool complete = true;
    };

    void paintScene(QPainter& painter, const QRegion& clip);
    // paintScene in two halves: what the kept scene picture holds (background, backdrop, layers),
    // and what is drawn over it at every paint (objects, layer frames, grips, the selection).
    void paintBase(QPainter& painter, const QRegion& clip);
    void paintOverlay(QPainter& painter);
    void drawLayer(QPainter& painter, const SurfaceLayer& layer, int index, const QRect& clip);
    void drawPreparedLayer(QPainter& painter, const SurfaceLayer& layer, int index, const QRect& clip,
                           const QImage& image);
    void drawObjects(QPainter& painter);
    void drawDecorations(QPainter& painter);
    // With `defer`, a copy at the picture's own size is only made ready for its pixels, and noted
    // there: whoever passes it converts them before drawing.
    const QImage& preparedLayer(const SurfaceLayer& layer, QSize displayed, qreal ratio,
                                std::vector<PendingPicture>* defer = nullptr);
    // Converts what a repaint left unconverted of the copy: now, or with `defer` by the bands.
    void completeCopy(Prepared& p, std::vector<PendingPicture>* defer);
    const QImage& preparedObject(int handle, const Bitmap& bitmap);
    static bool isCurrent(const Prepared& p, const Bitmap& bitmap);

    // ---- the kept scene picture (surface_scene*.cpp) ----
    // One layer as it was drawn into the scene picture. The record holds a reference to the
    // picture, so a write to the layer's picture detaches and is noticed.
    struct SceneLayer {
        const SurfaceLayer* layer = nullptr;
        Layer drawn;
        bool interim = false; // drawn from a stretched copy while a resize drag ran
        QRect bounds;         // widget pixels it covered
    };
    // What is drawn over the scene picture, as far as it decides which pixels change.
    struct OverlayState {
        int current = 0;
        MouseInteraction mode = MouseInteraction::None;
        std::vector<int> styles; // grip and frame styles, flattened
        QRect grips;             // the current layer's grips, when drawn
        QRect selection;         // the selection in its layer's pixels
        int selectionLayer = -1;
        int dashOffset = 0;
        QRect selectionBounds;
        std::vector<std::pair<int, VectorObject>> objects;
    };
    struct RequestedState {
        bool valid = false;
        QSize widget;
        QColor background;
        std::vector<SceneLayer> layers;
        OverlayState overlay;
    };
    OverlayState currentOverlay() const;
    // Where two lists of layers, as drawn, differ; `whole` when layer 0 does.
    static QRegion layerChanges(const std::vector<SceneLayer>& before, const std::vector<SceneLayer>& now,
                                const QRect& whole);

    struct SceneState {
        bool valid = false;
        QImage image; // the widget's device pixels, in the format of the device painted on
        QColor background;
        QSize widget;
        std::vector<SceneLayer> layers;
        // Drawn into the window but not yet into the picture: stale there, whatever the layers say.
        QRegion owed;
        bool catchUpQueued = false;
    };
    // Paints the widget's `exposed` region from the scene picture, first bringing the parts that
    // changed up to date. False where the painter's device is not one the picture can be copied
    // to pixel for pixel; the caller then paints the scene directly.
    // While a layer is dragged (`dragging`), what it touches is painted directly, as fast as a
    // clip of any shape allows, and the kept picture waits for the drag's end; then everything
    // painted so is painted again from the kept picture.
    bool paintFromScene(QPainter& painter, const QRegion& exposed, bool dragging = false);
    // Where the window shows all that a repaint redraws, it is drawn straight into the window's
    // pixels (`device`, the surface at `place`), and the kept picture owes it: the window is
    // shown without waiting for a copy. False, having drawn nothing, where that cannot be.
    bool drawIntoWindow(QImage& device, const QRect& place, const ScenePlan& plan, const QRegion& visible);
    // Brings what the kept picture owes up to date from the layers; queued at the next idle moment
    // by drawIntoWindow, and done first by any repaint that comes before.
    void catchUpScene();
    // The kept picture, though in the other of Qt's two 32-bit formats, copies exactly to `device`.
    bool opaqueSceneFits(QImage::Format device);
    // Copies `visible` (widget pixels) of the kept picture into the device being painted.
    void copyToDevice(QImage& device, const QTransform& toDevice, const QRegion& visible,
                      bool onAllCores = true) const;
    std::vector<SceneLayer> currentSceneLayers() const;
    QRegion staleSceneRegion(const std::vector<SceneLayer>& now) const;
    // Paints `region` of the kept picture anew, then calls finish(rows) for rectangles of whole
    // widget rows that together cover `finishArea`, each once the picture's rows there are done:
    // on the thread that painted them where it can, while they are still in that core's cache.
    // `finish` may be empty: nothing is handed on.
    void renderScene(const QRegion& region, const QRect& finishArea, const std::function<void(const QRect&)>& finish);
    // renderScene's steps: what it draws and where, the layers' copies made ready first; what
    // of it needs no drawing beneath opaque layers; in which order it is drawn; and the drawing,
    // in bands of rows on all cores (surface_scene_bands.cpp).
    ScenePlan planScene(const QRegion& stale, const QRect& finishArea);
    void renderPlan(const ScenePlan& plan, const std::function<void(const QRect&)>& finish);
    void prepareSceneLayers(ScenePlan& plan);
    void findOpaqueCover(ScenePlan& plan);
    std::vector<SceneStep> sceneSteps(const ScenePlan& plan);
    // Draws into `image`: the kept picture, or a window's pixels over the surface's place.
    void drawScene(QImage& image, const ScenePlan& plan, const std::vector<SceneStep>& steps,
                   const std::function<void(const QRect&)>& finish);
    // Every pixel of `image` is opaque (remembered per picture, since prepared copies never change).
    bool isOpaquePicture(const QImage& image);
    // Runs `work` once the program is next idle, however often asked meanwhile; `work` clears
    // `queued` first.
    void whenIdle(bool& queued, void (SurfaceRenderer::*work)());
    // Qt sends the window to the X server through shared memory, and before a paint over what it
    // sent last it waits for the server to have read it: a round trip, paid by the next paint,
    // which is the one the user waits for (a new calibration layer). Paid when idle instead.
    void queueUploadWait(const QPainter& painter, const QRegion& exposed);
    void waitForUpload();
    std::unordered_map<qint64, bool> m_opaquePictures;

    DrawingSurface& m_surface;
    SceneState m_scene;
    RequestedState m_requested;
    QRegion m_paintedWhileDragging;
    std::int64_t m_scenePixels = 0;
    std::unordered_map<const SurfaceLayer*, Prepared> m_layerCache;
    // The copies for a screen with a device pixel ratio above 1, kept apart from those painted into
    // pictures (ratio 1), so that painting one does not undo the other's.
    std::unordered_map<const SurfaceLayer*, Prepared> m_deviceLayerCache;
    std::unordered_map<int, Prepared> m_objectCache;
    // The prepared copy of a layer forgotten since the last paint: a layer put in its place (the
    // calibration layer built anew) is prepared into its pixels. Dropped after the paint.
    QImage m_spare;
    MaskedOutline m_maskedOutline;
    WorkQueue m_release;
    std::vector<std::shared_ptr<void>> m_letGo;
    bool m_releaseQueued = false;
    QPoint m_uploadedPixel;
    bool m_uploadWaitQueued = false;
    bool m_interactiveScaling = false;
    int m_dashOffset = 0;
};

} // namespace orvo
