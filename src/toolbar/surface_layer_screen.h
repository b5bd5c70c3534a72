#pragma once
// The main window's drawing surface as the workplace's layer screen (workplace_screen.h). Asks the
// main window for its surface at each call: the surface is the main window's, not the tool bar's.
#include "platform/surface/drawing_surface.h"
#include "toolbar/main_window_host.h"
#include "workplace/workplace_screen.h"

namespace orvo {

class SurfaceLayerScreen final : public LayerScreen {
public:
    explicit SurfaceLayerScreen(MainWindowHost& main) : m_main(main) {}

    int layerCount() const override { return surface().layerCount(); }
    SurfaceLayer& layer(int index) override { return surface().layer(index); }
    int addLayer() override { return surface().addLayer(); }
    int insertLayer(int index) override { return surface().insertLayer(index); }
    void removeLayer(int index) override { surface().removeLayer(index); }
    int currentLayer() const override { return surface().currentLayer(); }
    void setCurrentLayer(int index) override { surface().setCurrentLayer(index); }
    QSize size() const override { return surface().size(); }
    QPoint margin() const override { return surface().margin(); }
    void setMouseInteraction(MouseInteraction mode) override { surface().setMouseInteraction(mode); }
    void setLayersGrouping(bool on) override { surface().setLayersGrouping(on); }
    void deselect() override { surface().deselect(); }
    std::vector<std::uint8_t> saveObjects() const override { return surface().saveObjects(); }
    void updateSurface() override { surface().updateSurface(); }
    void lockUpdate() override { surface().lockUpdate(); }
    void unlockUpdate() override { surface().unlockUpdate(); }

private:
    DrawingSurface& surface() const { return *m_main.WorkArea(); }

    MainWindowHost& m_main;
};

} // namespace orvo
