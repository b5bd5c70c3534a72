/*
 * Provides what a test needs to drive the workplace without a window. A test prepares a view,
 * makes a KeptLayers, builds a RecordingPanel over it and hands both to a Workplace. The workplace
 * then changes the layers through the screen's interface, while the test reads or alters the same
 * public fields directly. Messages collect in the panel's list until the test empties it, and
 * edits can be routed through a history to make undo work.
 */
#pragma once
// The workplace's two ports for its tests without a window: a screen that only keeps layers (and
// the scale, with the markers) and a panel that records what it was told.
#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/orvo_views.h"
#include "workplace/edit_history.h"
#include "workplace/workplace_screen.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace orvo::test {

// The project's vestibular view, on, with its initial drawing shown and these teeth chosen and
// boxed, ready for the workplace to enter.
inline TOrvoCustomView* viewWithTeeth(TOrvoViews& project, std::initializer_list<int> teeth)
{
    TOrvoCustomView* view = project.Views(vtVestibular);
    view->SetEnabled(true);
    view->Contours(ctInitial)->SetActive(true);
    for (int number : teeth) {
        TOrvoTooth* tooth = view->GetTeethByIndex(number);
        tooth->SetEnabled(true);
        tooth->SetActive(true);
        tooth->SetInitialRect(Rect{0, 0, 4, 3});
    }
    // The project keeps ownership, so the pointer must not be used after the project is gone.
    return view;
}

// A layer's index is its place in the vector, with the background at 0, so inserting or removing
// one renumbers those above it. References from layer() point into that vector and must not be
// kept across a call that adds, inserts or removes layers.
class KeptLayers final : public LayerScreen {
public:
    // The background exists from the start, so the first layer added gets index 1.
    KeptLayers() { layers.resize(1); }

    int layerCount() const override { return int(layers.size()); }
    // An index out of range throws std::out_of_range. A negative one does too, as the cast turns
    // it into a huge number.
    SurfaceLayer& layer(int index) override { return layers.at(std::size_t(index)); }
    // The new layer goes on top and becomes current, unlike insertLayer, which leaves the current
    // index as it is.
    int addLayer() override
    {
        layers.emplace_back();
        return current = layerCount() - 1;
    }
    // The index may run from 0 to layerCount(). The current index is not adjusted, so after an
    // insertion at or below it the same number names a different layer, and the caller has to set
    // it anew.
    int insertLayer(int index) override
    {
        layers.insert(layers.begin() + index, SurfaceLayer());
        return index;
    }
    void removeLayer(int index) override { layers.erase(layers.begin() + index); }
    int currentLayer() const override { return current; }
    void setCurrentLayer(int index) override { current = index; }
    QSize size() const override { return QSize(1000, 800); }
    QPoint margin() const override { return QPoint(0, 0); }
    MouseInteraction mouseInteraction() const override { return interaction; }
    void setMouseInteraction(MouseInteraction mode) override { interaction = mode; }
    bool layersGrouping() const override { return grouping; }
    void setLayersGrouping(bool on) override { grouping = on; }
    // -1 together with the empty rectangle below means that nothing is selected.
    int selectionLayer() const override { return -1; }
    QRect selection() const override { return QRect(); }
    void setSelection(const QRect&) override {}
    void deselect() override {}
    // The scale is kept with the markers, as on the real surface.
    std::vector<std::uint8_t> saveObjects() const override
    {
        // The scale is stored as whole hundredths in one byte, and no bytes mean no scale: 0.15 is
        // kept as 15 and read back as 0.15. Finer steps are lost, and test values must stay below
        // 2.56 to fit.
        return scale ? std::vector<std::uint8_t>{std::uint8_t(*scale * 100)} : std::vector<std::uint8_t>{};
    }
    void loadObjects(std::span<const std::uint8_t> bytes) override
    {
        scale = bytes.empty() ? std::nullopt : std::optional<double>(bytes[0] / 100.0);
    }
    void removeAllObjects() override { scale.reset(); }
    std::optional<double> mmPerPixel() const override { return scale; }
    void setMmPerPixel(std::optional<double> value) override { scale = value; }
    // The callback is dropped without being called, so a test that needs a scale sets it directly.
    void beginMeasureLine(std::function<void(QPointF, QPointF)>) override {}
    void setReadoutSource(std::function<std::vector<ReadoutLabel>()>) override {}
    void updateSurface() override {}
    void lockUpdate() override {}
    void unlockUpdate() override {}

    std::vector<SurfaceLayer> layers;
    int current = 0;
    std::optional<double> scale;
    MouseInteraction interaction = MouseInteraction::None;
    bool grouping = false;
};

// Only edits, SetLayerState and the two group buttons leave a message; the other calls do nothing
// or give a fixed answer. Tests compare the list exactly, so making another method record would
// change what they expect.
class RecordingPanel final : public WorkplacePanel {
public:
    explicit RecordingPanel(KeptLayers& screen) : m_screen(screen) {}

    int LayerTransparency() const override { return 200; }
    // Cuts the screen down to its background, as KeptLayers starts out, but leaves its current
    // index unchanged.
    void ClearScreenLayers() override { m_screen.layers.resize(1); }
    int LayerState() const override { return 0; }
    void SetLayerState(int) override { told.push_back("SetLayerState"); }
    void ShowView(TOrvoCustomView*) override {}
    void ShowContourStates() override {}
    void CloseAnnotationWindow() override {}
    void UpdateToothPicker() override {}
    void SaveControls(ScreenWork&) const override {}
    void RestoreControls(const ScreenWork&) override {}
    void SetOverlayMode(bool) override {}
    void ShowGroupButtons() override {}
    void EnableGroup(bool enabled) override { told.push_back(enabled ? "Group on" : "Group off"); }
    void EnableUnGroup(bool enabled) override { told.push_back(enabled ? "Ungroup on" : "Ungroup off"); }
    void CurrentContourChanged() override {}
    void ToothSelectionChanged() override {}
    void BlendWindow(int) override {}
    void Recompose() override {}
    bool Locked() const override { return false; }
    QWidget* DialogOwner() const override { return nullptr; }
    // The label is noted before the edit runs, so messages the edit causes come after it. With a
    // history set, the edit goes to it and can be undone; without one it simply runs.
    void RecordEdit(const QString& label, const std::function<void()>& edit) override
    {
        told.push_back("edit: " + label.toStdString());
        if (history)
            history->record(label, edit);
        else
            edit();
    }

    std::vector<std::string> told;
    // Set: edits go through this history, as the tool bar's do.
    EditHistory* history = nullptr;

private:
    // Held by reference, so the screen must be declared before the panel and outlive it.
    KeptLayers& m_screen;
};

} // namespace orvo::test
