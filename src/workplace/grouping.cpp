// Workplace: grouping the teeth, so that a drag moves all of them together.
#include "workplace/workplace.h"

#include "model/orvo_custom_view.h"
#include "workplace/workplace_screen.h"

#include <QObject>

namespace orvo {

// The screen's grouping mode and the Grouped flag of each tooth layer are set together. Without a
// view the mode and the mouse interaction still change, but no layer flag does.
void Workplace::SetGroupedTooth(bool grouped)
{
    m_screen.setLayersGrouping(grouped);
    if (grouped)
        m_screen.setMouseInteraction(MouseInteraction::MoveLayers);
    else
        m_panel.RestoreLayerState();
    if (!m_view)
        return;
    for (int i = 0; i < m_view->ToothCount(); ++i) {
        // A tooth that is off the surface has index -1, which must not reach layer().
        const int index = m_view->Teeth(i)->LayerIndex();
        if (index >= 0 && index < m_screen.layerCount())
            m_screen.layer(index).Grouped = grouped;
    }
}

void Workplace::GroupTeeth()
{
    // The two buttons change inside the recorded edit, so one step covers both the grouping and
    // which command is offered next.
    m_panel.RecordEdit(QObject::tr("Group the teeth"), [this] {
        SetGroupedTooth(true);
        m_panel.EnableGroup(false);
        m_panel.EnableUnGroup(true);
    });
}

void Workplace::UngroupTeeth()
{
    m_panel.RecordEdit(QObject::tr("Ungroup the teeth"), [this] {
        SetGroupedTooth(false);
        m_panel.EnableUnGroup(false);
        m_panel.EnableGroup(true);
    });
}

} // namespace orvo
