// Workplace: the view's scale in millimetres (a measuring line, or a tooth of known width) and the
// readout of the placed teeth in millimetres, ratios and proportions.
#include "workplace/workplace.h"

#include "model/orvo_custom_view.h"
#include "model/orvo_tooth.h"
#include "model/orvo_views.h"
#include "model/tooth_measure.h"
#include "platform/desktop/user_dialogs.h"
#include "workplace/layer_stack.h"
#include "workplace/workplace_screen.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

const QString kScaleCaption = QStringLiteral("Scale");

} // namespace

std::optional<double> Workplace::Scale() const { return m_screen.mmPerPixel(); }

// An unchanged scale returns before RecordEdit, so confirming the same value adds no step to the
// history. An empty value clears the scale.
void Workplace::SetScale(std::optional<double> mmPerPixel)
{
    if (m_screen.mmPerPixel() == mmPerPixel)
        return;
    // The scale is kept with the markers: the step it makes is what marks the project unsaved.
    m_panel.RecordEdit(QObject::tr("Set the scale"), [&] { m_screen.setMmPerPixel(mmPerPixel); });
}

// Checked when the line is started and again when it is finished, because the answer depends on
// the mode, the lock and the layers at that moment.
bool Workplace::CanMeasureLine() const
{
    if (!m_view)
        return false;
    if (m_overlay)
        return !m_panel.Locked(); // locked, the clicks belong to the program beneath
    // Calibration: the calibration picture is on the screen.
    return HasCalibrationLayer() && m_screen.layerCount() > 1;
}

void Workplace::StartMeasureLine()
{
    if (!CanMeasureLine())
        return;
    // Remembered so that MeasureLineDrawn can tell whether the line still belongs to the view it
    // was started on.
    m_measuredView = m_view;
    m_screen.beginMeasureLine([this](QPointF from, QPointF to) { MeasureLineDrawn(from, to); });
}

void Workplace::MeasureLineDrawn(QPointF from, QPointF to)
{
    // The mode or the view may have changed since the line was started.
    if (!CanMeasureLine() || m_view != m_measuredView)
        return;
    // The straight distance between the two clicks, so a slanted line measures right: 30 across
    // and 40 down is 50 pixels.
    const double pixels = std::hypot(to.x() - from.x(), to.y() - from.y());
    if (pixels < measure::kMinLinePixels) {
        showMessage(QStringLiteral("The line is too short to measure. Press M again and click its two ends."),
                    QStringLiteral("Information"), m_panel.DialogOwner());
        return;
    }
    NumberRequest request;
    request.caption = kScaleCaption;
    request.label = QStringLiteral("Length of the line in millimetres:");
    request.minimum = measure::kMinKnownMillimetres;
    request.maximum = measure::kMaxKnownMillimetres;
    // With a scale already set, the dialog proposes what the line measures under it: 50 pixels at
    // 0.2 mm per pixel proposes 10 mm. The clamp keeps the proposal within the range the dialog
    // accepts.
    request.value = Scale() ? std::clamp(pixels * *Scale(), request.minimum, request.maximum) : 10.0;
    request.suffix = QStringLiteral(" mm");
    request.owner = m_panel.DialogOwner();
    const std::optional<double> mm = userDialogs().askNumber(request);
    // Cancelling the dialog leaves both the scale and the readout as they were.
    if (!mm)
        return;
    // The scale is set only when one can be derived from the line and the answer. The readout is
    // switched on outside the recorded step, and also when the scale turns out unchanged.
    if (const auto scale = measure::scaleFromLine({from.x(), from.y()}, {to.x(), to.y()}, *mm)) {
        SetScale(scale);
        SetReadoutShown(true);
    }
}

void Workplace::MeasureCurrentTooth()
{
    if (!m_view || !m_overlay || m_panel.Locked())
        return;
    const int i = m_screen.currentLayer();
    // The index is tested before the lookup, since ownerOfLayer would take -1 for a photo that is
    // off the surface. The default owner has kind None and leads to the message below.
    const layer_stack::LayerOwner owner =
        layer_stack::isOnSurface(i, m_screen.layerCount()) ? layer_stack::ownerOfLayer(*m_view, i) : layer_stack::LayerOwner{};
    // The size comes from the tooth's outline in its layer on the screen. For other owners it
    // stays at its default, and the kind test below rejects them first.
    const measure::SizeF size =
        owner.kind == layer_stack::LayerOwner::Tooth ? measure::outlineSize(m_screen.layer(i)) : measure::SizeF{};
    if (owner.kind != layer_stack::LayerOwner::Tooth || size.width < measure::kMinLinePixels) {
        showMessage(QStringLiteral("Click a tooth first, then press Shift+M to give its width."),
                    QStringLiteral("Information"), m_panel.DialogOwner());
        return;
    }
    NumberRequest request;
    request.caption = kScaleCaption;
    request.label = QStringLiteral("Width of tooth %1 in millimetres:").arg(owner.tooth->ToothIndex());
    request.minimum = measure::kMinKnownMillimetres;
    request.maximum = measure::kMaxKnownMillimetres;
    // As for a line, the proposal is the width under the present scale, kept within the limits, or
    // 8.5 mm when there is no scale yet.
    request.value = Scale() ? std::clamp(size.width * *Scale(), request.minimum, request.maximum) : 8.5;
    request.suffix = QStringLiteral(" mm");
    request.owner = m_panel.DialogOwner();
    const std::optional<double> mm = userDialogs().askNumber(request);
    if (!mm)
        return;
    if (const auto scale = measure::scaleFromWidth(size.width, *mm)) {
        SetScale(scale);
        SetReadoutShown(true);
    }
}

// Passing a null source takes the labels off; otherwise the source stays installed and reads the
// view, the scale and the layers afresh at each call.
void Workplace::SetReadoutShown(bool shown)
{
    m_readoutShown = shown;
    if (!shown) {
        m_screen.setReadoutSource(nullptr);
        return;
    }
    // Asked at every paint, so the labels follow the layers while they are dragged.
    m_screen.setReadoutSource([this]() -> std::vector<ReadoutLabel> {
        std::vector<ReadoutLabel> labels;
        // The readout may be shown while no view or scale is set; it then yields no labels and
        // fills in once both are there.
        if (!m_view || !m_screen.mmPerPixel())
            return labels;
        std::vector<measure::PlacedTooth> teeth;
        // Starts at 1 to pass over the background. The collected teeth hold pointers to the
        // screen's layers, which are used only within this call.
        for (int i = 1; i < m_screen.layerCount(); ++i) {
            const layer_stack::LayerOwner owner = layer_stack::ownerOfLayer(*m_view, i);
            const SurfaceLayer& layer = m_screen.layer(i);
            if (owner.kind == layer_stack::LayerOwner::Tooth && layer.Visible && !layer.bitmap.isEmpty())
                teeth.push_back({owner.tooth->ToothIndex(), &layer});
        }
        for (const measure::ReadoutItem& item : measure::readoutItems(teeth, *m_screen.mmPerPixel()))
            labels.push_back({QString::fromStdString(item.text), QPointF(item.anchor.x, item.anchor.y), item.warn});
        return labels;
    });
}

} // namespace orvo
