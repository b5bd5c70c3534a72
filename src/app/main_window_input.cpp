// TfmMain: keys, mouse, the selection and the annotation markers on the drawing surface.
#include "app/main_window.h"

#include "app/main_window_keys.h"
#include "app/main_window_markers.h"
#include "app/main_window_support.h"
#include "model/orvo_custom_view.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace orvo {

namespace {

// The label is drawn in the marker's own font face and style at 12 points, and measured in the
// font it is drawn in, so the box fits the text it holds.
QFont labelFont(const VectorObject& object)
{
    QFont font(QString::fromStdString(object.fontName));
    font.setBold(object.fontStyle & FontStyle::Bold);
    font.setItalic(object.fontStyle & FontStyle::Italic);
    font.setUnderline(object.fontStyle & FontStyle::Underline);
    font.setStrikeOut(object.fontStyle & FontStyle::StrikeOut);
    font.setPointSize(12);
    return font;
}

} // namespace

using namespace main_window_support;

// ---- keys and mouse ---------------------------------------------------------------------------------

void TfmMain::SetLayerState(int value)
{
    // Normalizing first keeps the index inside kModes, so callers may simply pass LayerState() +
    // 1: from state 2 that is 3, which becomes 0 and selects MoveLayers.
    FLayerState = main_window_keys::normalizedLayerState(value);
    static constexpr MouseInteraction kModes[] = {MouseInteraction::MoveLayers, MouseInteraction::MoveResizeLayers,
                                                  MouseInteraction::MoveRotateLayers};
    workArea->setMouseInteraction(kModes[FLayerState]);
}

bool TfmMain::hasSizedSelection() const
{
    if (!workArea->hasSelection())
        return false;
    const QRect selection = workArea->selection();
    return selection.width() > 0 && selection.height() > 0;
}

void TfmMain::keyReleaseEvent(QKeyEvent* event)
{
    // A held key produces release events while it repeats; dropping them makes one press count as
    // one step.
    if (event->isAutoRepeat())
        return;
    runGuarded(this, [&] { workAreaKeyUp(this, event->key(), event->modifiers()); });
}

void TfmMain::workAreaKeyUp(QObject*, int Key, Qt::KeyboardModifiers Shift)
{
    using main_window_keys::KeyUpAction;
    const main_window_keys::KeyUpDecision decision = main_window_keys::decideKeyUp(Key, Shift, hasSizedSelection());
    TOrvoCustomView* view = m_toolBar ? m_toolBar->CurrentView() : nullptr;
    // True only when the tool bar exists, so the branches guarded by it use m_toolBar and view
    // without another null check.
    const bool overlayWithView = m_toolBar && m_toolBar->TransparentForm() && view;
    switch (decision.action) {
    case KeyUpAction::Nothing: return;
    case KeyUpAction::MoveSelection: workArea->moveSelection(decision.dx, decision.dy); return;
    case KeyUpAction::SwitchAxes:
        if (overlayWithView && !view->IsAxesSelected()) {
            m_toolBar->RecordEdit(tr("Reference lines"), [&] {
                if (m_toolBar->IsAxesLayerActive())
                    m_toolBar->TestRemoveAxes();
                else
                    m_toolBar->TestAddAxes(false);
            });
        }
        return;
    case KeyUpAction::RotateLayers:
        if (overlayWithView)
            m_toolBar->RecordEdit(tr("Quarter turn"), [&] { m_toolBar->FixedRotateLayers(); });
        return;
    case KeyUpAction::MeasureLine:
        if (m_toolBar)
            m_toolBar->StartMeasureLine();
        return;
    case KeyUpAction::MeasureTooth:
        if (m_toolBar)
            m_toolBar->MeasureCurrentTooth();
        return;
    case KeyUpAction::SwitchReadout:
        if (m_toolBar)
            m_toolBar->SwitchReadout();
        return;
    // These two act on the current layer, so they leave the switch and share the layer check and
    // the restoring of the current layer below.
    case KeyUpAction::NextLayerState:
    case KeyUpAction::MoveLayer: break;
    }

    const int i = workArea->currentLayer();
    // Layer 0 is the background and is not moved by keys. The range is tested before layer(i) is
    // reached, so that call gets a valid index.
    if (!(0 < i && i < workArea->layerCount()) || workArea->layer(i).bitmap.isEmpty())
        return;
    // The current layer is 0 while the change is made and i again afterwards, so the code in
    // between must use i and not currentLayer().
    workArea->setCurrentLayer(0);
    if (decision.action == KeyUpAction::NextLayerState) {
        SetLayerState(LayerState() + 1);
    } else {
        RecordEdit(tr("Move"), [&] {
            // The position is written straight into the layer, so ielMoved is emitted here as
            // well. Shift+Left, for example, arrives as dx = -1 and dy = 0.
            SurfaceLayer& layer = workArea->layer(i);
            layer.PosX += decision.dx;
            layer.PosY += decision.dy;
            emit workArea->layerNotify(i, LayerEvent::ielMoved);
        });
    }
    workArea->setCurrentLayer(i);
}

void TfmMain::workAreaMouseUp(Qt::MouseButton button)
{
    // The right button steps through the same three modes as Space, but without the test for a
    // current layer that holds a picture.
    if (button == Qt::RightButton)
        SetLayerState(LayerState() + 1);
}

bool TfmMain::IsAnnotationMode() const
{
    return m_toolBar && m_toolBar->AnnotationMode();
}

void TfmMain::workAreaClick(QPoint widgetPos)
{
    // An open colour picker is closed by a click in either mode, hence before the annotation test.
    if (fmColors && fmColors->isVisible())
        CloseSelectColor();
    if (!IsAnnotationMode())
        return;
    const int handle = workArea->findObjectAt(workArea->widgetToSurface(widgetPos));
    // A click beside the markers leaves m_markerClicks alone, so a toggle that is already waiting
    // still takes place.
    if (handle < 0) {
        if (m_annotation)
            m_annotation->CloseWindow();
        return;
    }
    // The first click of a double click must not toggle the label the double click edits.
    const int click = ++m_markerClicks;
    // The timer callback keeps its own click number. If this click is number 7 and a double click
    // raises the counter to 8, the callback finds 7 != 8 and changes nothing; a click on another
    // marker within the interval cancels it in the same way. hasObject() covers a marker that was
    // removed while the timer ran.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [this, handle, click] {
        if (click != m_markerClicks || !workArea->hasObject(handle))
            return;
        runGuarded(this, [&] {
            RecordEdit(tr("Show or hide a note"), [&] {
                VectorObject& object = workArea->object(handle);
                // ielBegin is the one position in which workAreaAfterDrawObject draws the label,
                // so any other value switches to it.
                object.labelPosition =
                    object.labelPosition == LabelPosition::ielBegin ? LabelPosition::ielEnd : LabelPosition::ielBegin;
                workArea->updateSurface();
            });
        });
    });
}

void TfmMain::workAreaDblClick(QPoint widgetPos)
{
    if (!IsAnnotationMode())
        return;
    const QPoint at = workArea->widgetToSurface(widgetPos);
    const int handle = workArea->findObjectAt(at);
    // Raised before the branches, so a toggle still waiting from workAreaClick is outdated whether
    // or not a marker was hit.
    ++m_markerClicks;
    if (handle >= 0) {
        EditAnnotation(handle);
        return;
    }
    RecordEdit(tr("Add a marker"), [&] {
        VectorObject& object = workArea->object(workArea->addObject());
        // The new object's own width and height are needed here, so it has to be added before its
        // place can be worked out.
        const QPoint topLeft = main_window_markers::markerTopLeftFor(at, QSize(object.width, object.height));
        object.left = topLeft.x();
        object.top = topLeft.y();
        workArea->updateSurface();
    });
}

void TfmMain::RecordEdit(const QString& label, const std::function<void()>& edit)
{
    // Without a tool bar the edit runs directly and its label is dropped, so callers need not
    // check for one.
    if (m_toolBar)
        m_toolBar->RecordEdit(label, edit);
    else
        edit();
}

void TfmMain::EditAnnotation(int hObj)
{
    if (m_annotation)
        m_annotation->Execute(hObj);
}

void TfmMain::workAreaSelectionChange()
{
    if (!m_toolBar)
        return;
    m_toolBar->SelectionDrawn(workArea->selection());
}

void TfmMain::workAreaAfterDrawObject(int hobj, QPainter* destination, QRect destRect)
{
    const VectorObject& object = workArea->object(hobj);
    if (object.labelPosition != LabelPosition::ielBegin || object.text.empty())
        return;
    const QString text = main_window_markers::labelText(object.text);
    // The painter belongs to the caller; save() and the restore() at the end keep the label's
    // font, pen and brush from leaking into what is drawn next.
    destination->save();
    destination->setFont(labelFont(object));
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;
    // The width sets where lines wrap. The height is only a starting value, because boundingRect()
    // returns the room the text really needs, however many lines that takes.
    const QRect wrap(0, 0, main_window_markers::kLabelWrapWidth, fontMetrics().height());
    const QSize extent = destination->boundingRect(wrap, flags, text).size();
    // Right and bottom are left + width and top + height, one more than QRect::right() and
    // bottom() give: left 10 and width 20 make 30, not 29.
    const Rect marker{destRect.left(), destRect.top(), destRect.left() + destRect.width(),
                           destRect.top() + destRect.height()};
    Rect box = main_window_markers::labelBox(marker, extent);
    destination->setPen(QPen(QColor(255, 0, 0), 1));
    destination->setBrush(Qt::white);
    // A one-pixel outline reaches one pixel past the given width and height, so both are reduced
    // by 1 to keep the frame inside the box.
    destination->drawRoundedRect(QRect(box.left, box.top, box.width() - 1, box.height() - 1), 5, 5);
    // Only the top moves, which sets the text slightly below the frame while the bottom edge
    // stays. For text 20 pixels high the box is 30 high, so 28 remain for the text.
    box.top += 2;
    destination->setBrush(Qt::NoBrush);
    destination->drawText(QRect(box.left, box.top, box.width(), box.height()), flags, text);
    destination->restore();
}

} // namespace orvo
