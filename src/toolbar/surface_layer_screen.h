/*
 * Passes the workplace's layer calls on to the main window's drawing surface. Two calls do more
 * than forward: beginMeasureLine stores its callback and connects the surface's signal once, and
 * setReadoutSource wraps the source so that it yields no labels after the context window is gone.
 * The measuring callback sits in a shared holder, which the connected slot reads when a line is
 * drawn.
 */
#pragma once
// The main window's drawing surface as the workplace's layer screen (workplace_screen.h). Asks the
// main window for its surface at each call: the surface is the main window's, not the tool bar's.
// What the surface calls back (a measuring line drawn, the readout asked for) is tied to
// `context`, the window the workplace lives in: it ends with it, and runs under its error guard.
#include "platform/desktop/event_guard.h"
#include "platform/surface/drawing_surface.h"
#include "toolbar/main_window_host.h"
#include "workplace/workplace_screen.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace orvo {

class SurfaceLayerScreen final : public LayerScreen {
public:
    SurfaceLayerScreen(MainWindowHost& main, QWidget* context) : m_main(main), m_context(context) {}

    int layerCount() const override { return surface().layerCount(); }
    SurfaceLayer& layer(int index) override { return surface().layer(index); }
    int addLayer() override { return surface().addLayer(); }
    int insertLayer(int index) override { return surface().insertLayer(index); }
    void removeLayer(int index) override { surface().removeLayer(index); }
    int currentLayer() const override { return surface().currentLayer(); }
    void setCurrentLayer(int index) override { surface().setCurrentLayer(index); }
    QSize size() const override { return surface().size(); }
    QPoint margin() const override { return surface().margin(); }
    MouseInteraction mouseInteraction() const override { return surface().mouseInteraction(); }
    void setMouseInteraction(MouseInteraction mode) override { surface().setMouseInteraction(mode); }
    bool layersGrouping() const override { return surface().layersGrouping(); }
    void setLayersGrouping(bool on) override { surface().setLayersGrouping(on); }
    int selectionLayer() const override { return surface().selectionLayer(); }
    QRect selection() const override { return surface().selection(); }
    void setSelection(const QRect& rect) override { surface().setSelection(rect); }
    void deselect() override { surface().deselect(); }
    std::vector<std::uint8_t> saveObjects() const override { return surface().saveObjects(); }
    void loadObjects(std::span<const std::uint8_t> bytes) override { surface().loadObjects(bytes); }
    void removeAllObjects() override { surface().removeAllObjects(); }
    std::optional<double> mmPerPixel() const override { return surface().mmPerPixel(); }
    void setMmPerPixel(std::optional<double> scale) override { surface().setMmPerPixel(scale); }
    // Each call replaces the callback in the holder before the line starts, so a second call
    // reaches its new callback through the connection the first one made.
    void beginMeasureLine(std::function<void(QPointF, QPointF)> drawn) override
    {
        *m_lineDrawn = std::move(drawn);
        DrawingSurface& s = surface();
        // Connecting at each call would run the callback twice for one line after the second call,
        // three times after the third.
        if (!m_measureConnected) {
            // With m_context as the receiver, Qt drops the connection when that window is
            // destroyed. The slot captures the holder by value and not this, so it keeps the
            // holder alive by itself.
            QObject::connect(&s, &DrawingSurface::measureLineDrawn, m_context,
                             [context = m_context, drawn = m_lineDrawn](QPointF from, QPointF to) {
                                 runGuarded(context, [&] {
                                     // An empty callback is skipped, since calling an empty
                                     // std::function throws.
                                     if (*drawn)
                                         (*drawn)(from, to);
                                 });
                             });
            m_measureConnected = true;
        }
        s.setFocus(Qt::OtherFocusReason); // so that Escape reaches it
        s.beginMeasureLine();
    }
    void setReadoutSource(std::function<std::vector<ReadoutLabel>()> source) override
    {
        // An empty source has to be passed on as null: wrapped in the lambda below it would look
        // set and throw std::bad_function_call when asked.
        if (!source) {
            surface().setReadoutSource(nullptr);
            return;
        }
        // This is a stored function, not a signal connection, so Qt does not end it with the
        // window. The QPointer turns null when the window is destroyed, and the source is then no
        // longer called.
        surface().setReadoutSource([context = QPointer<QWidget>(m_context), source = std::move(source)] {
            return context ? source() : std::vector<ReadoutLabel>{};
        });
    }
    void updateSurface() override { surface().updateSurface(); }
    void lockUpdate() override { surface().lockUpdate(); }
    void unlockUpdate() override { surface().unlockUpdate(); }

private:
    // WorkArea() must be non-null whenever a member is called, since the pointer is dereferenced
    // directly.
    DrawingSurface& surface() const { return *m_main.WorkArea(); }

    MainWindowHost& m_main;
    QWidget* m_context;
    bool m_measureConnected = false;
    // Created with the object; the function inside stays empty until the first beginMeasureLine.
    std::shared_ptr<std::function<void(QPointF, QPointF)>> m_lineDrawn = std::make_shared<std::function<void(QPointF, QPointF)>>();
};

} // namespace orvo
