// TfmToolBar: the view's scale in millimetres (a measuring line, or a tooth of known width) and
// the readout of the placed teeth in millimetres, ratios and proportions.
#include "toolbar/tool_bar.h"

#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/orvo_views.h"
#include "model/tooth_measure.h"
#include "platform/desktop/event_guard.h"
#include "platform/surface/drawing_surface.h"
#include "workplace/layer_stack.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

const QString kScaleCaption = QStringLiteral("Scale");

} // namespace

// Read straight from the drawing surface, so the tool bar keeps no second copy. An empty result
// means that no scale is set, a case both questions below and the readout test for.
std::optional<double> TfmToolBar::Scale() const { return workArea()->mmPerPixel(); }

// Both ways of measuring end here. An unchanged value returns before RecordEdit, so giving the
// same scale twice makes no second step. An empty value takes the scale away.
void TfmToolBar::SetScale(std::optional<double> mmPerPixel)
{
    DrawingSurface* surface = workArea();
    if (surface->mmPerPixel() == mmPerPixel)
        return;
    RecordEdit(tr("Set the scale"), [&] {
        surface->setMmPerPixel(mmPerPixel);
        if (m_work.Project())
            m_work.Project()->SetIsSaved(false);
    });
}

// Asked twice for each line: when it is started and again when it arrives, because the mode can
// change between the two clicks.
bool TfmToolBar::CanMeasureLine() const
{
    if (!m_work.CurrentView())
        return false;
    if (m_work.OverlayMode())
        return !m_main.TransparentWnd(); // locked, the clicks belong to the program beneath
    // Calibration: the calibration picture is on the surface.
    return m_work.HasCalibrationLayer() && workArea()->layerCount() > 1;
}

void TfmToolBar::StartMeasureLine()
{
    if (!CanMeasureLine())
        return;
    DrawingSurface* surface = workArea();
    // Connected on first use and only once. A second connection would ask for the length twice
    // after each line.
    if (!m_measureConnected) {
        connect(surface, &DrawingSurface::measureLineDrawn, this,
                [this](QPointF from, QPointF to) { runGuarded(this, [&] { MeasureLineDrawn(from, to); }); });
        m_measureConnected = true;
    }
    // Kept so that MeasureLineDrawn can drop a line that was begun on another view.
    m_measuredView = m_work.CurrentView();
    surface->setFocus(Qt::OtherFocusReason); // so that Escape reaches it
    surface->beginMeasureLine();
}

void TfmToolBar::MeasureLineDrawn(QPointF from, QPointF to)
{
    // The mode or the view may have changed since the line was started.
    if (!CanMeasureLine() || m_work.CurrentView() != m_measuredView)
        return;
    // Straight distance in the surface's pixels: from (10, 20) to (40, 60) gives hypot(30, 40) =
    // 50.
    const double pixels = std::hypot(to.x() - from.x(), to.y() - from.y());
    if (pixels < measure::kMinLinePixels) {
        showMessage(QStringLiteral("The line is too short to measure. Press M again and click its two ends."),
                    QStringLiteral("Information"), m_main.MainWindow());
        return;
    }
    NumberRequest request;
    request.caption = kScaleCaption;
    request.label = QStringLiteral("Length of the line in millimetres:");
    request.minimum = measure::kMinKnownMillimetres;
    request.maximum = measure::kMaxKnownMillimetres;
    // Offers the length the present scale would give: 200 pixels at 0.1 mm per pixel offer 20, if
    // the limits allow it. The clamp keeps the offer inside the range of the question.
    request.value = Scale() ? std::clamp(pixels * *Scale(), request.minimum, request.maximum) : 10.0;
    request.suffix = QStringLiteral(" mm");
    request.owner = m_main.MainWindow();
    const std::optional<double> mm = userDialogs().askNumber(request);
    if (!mm)
        return;
    // Scale and readout change only if scaleFromLine yields a value; after a cancelled question or
    // an empty result both stay as they were.
    if (const auto scale = measure::scaleFromLine({from.x(), from.y()}, {to.x(), to.y()}, *mm)) {
        SetScale(scale);
        SetReadoutShown(true);
    }
}

// The same calibration with a tooth as the ruler: its displayed width stands in for the drawn
// line. Works only in overlay mode while unlocked, not on the calibration picture.
void TfmToolBar::MeasureCurrentTooth()
{
    if (!m_work.CurrentView() || !m_work.OverlayMode() || m_main.TransparentWnd())
        return;
    DrawingSurface* surface = workArea();
    // The current layer's index may lie off the surface, so it is tested before the owner is
    // looked up, and the layer itself is read only once its owner proves to be a tooth.
    const int i = surface->currentLayer();
    const layer_stack::LayerOwner owner =
        layer_stack::isOnSurface(i, surface->layerCount()) ? layer_stack::ownerOfLayer(*m_work.CurrentView(), i) : layer_stack::LayerOwner{};
    const measure::SizeF size = owner.kind == layer_stack::LayerOwner::Tooth ? measure::displayedSize(surface->layer(i)) : measure::SizeF{};
    // A tooth displayed too narrow to measure gets the same message as no tooth at all.
    if (owner.kind != layer_stack::LayerOwner::Tooth || size.width < measure::kMinLinePixels) {
        showMessage(QStringLiteral("Click a tooth first, then press Shift+M to give its width."), QStringLiteral("Information"),
                    m_main.MainWindow());
        return;
    }
    NumberRequest request;
    request.caption = kScaleCaption;
    request.label = QStringLiteral("Width of tooth %1 in millimetres:").arg(owner.tooth->ToothIndex());
    request.minimum = measure::kMinKnownMillimetres;
    request.maximum = measure::kMaxKnownMillimetres;
    request.value = Scale() ? std::clamp(size.width * *Scale(), request.minimum, request.maximum) : 8.5;
    request.suffix = QStringLiteral(" mm");
    request.owner = m_main.MainWindow();
    const std::optional<double> mm = userDialogs().askNumber(request);
    if (!mm)
        return;
    if (const auto scale = measure::scaleFromWidth(size.width, *mm)) {
        SetScale(scale);
        SetReadoutShown(true);
    }
}

void TfmToolBar::SwitchReadout() { SetReadoutShown(!m_readoutShown); }

// Keeps the state that SwitchReadout toggles. The source may be set while no scale exists; it then
// yields no labels until there is one.
void TfmToolBar::SetReadoutShown(bool shown)
{
    m_readoutShown = shown;
    DrawingSurface* surface = workArea();
    if (!shown) {
        surface->setReadoutSource(nullptr);
        return;
    }
    // Asked at every paint, so the labels follow the layers while they are dragged.
    surface->setReadoutSource([self = QPointer<TfmToolBar>(this), surface]() -> std::vector<ReadoutLabel> {
        // The surface can still call this after the tool bar is gone, hence the guarded pointer
        // tested first.
        std::vector<ReadoutLabel> labels;
        if (!self || !self->m_work.CurrentView() || !surface->mmPerPixel())
            return labels;
        std::vector<measure::PlacedTooth> teeth;
        // Starts at 1: layer 0 is left out of the readout.
        for (int i = 1; i < surface->layerCount(); ++i) {
            const layer_stack::LayerOwner owner = layer_stack::ownerOfLayer(*self->m_work.CurrentView(), i);
            // A reference, because the address is stored in teeth. Those pointers are used only
            // within this one call.
            const SurfaceLayer& layer = surface->layer(i);
            if (owner.kind == layer_stack::LayerOwner::Tooth && layer.Visible && !layer.bitmap.isEmpty())
                teeth.push_back({owner.tooth->ToothIndex(), &layer});
        }
        for (const measure::ReadoutItem& item : measure::readoutItems(teeth, *surface->mmPerPixel()))
            labels.push_back({QString::fromStdString(item.text), QPointF(item.anchor.x, item.anchor.y), item.warn});
        return labels;
    });
}

} // namespace orvo
