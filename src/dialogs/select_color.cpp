/*
 * Builds the picker's buttons from the design table and turns a click into a change of the contour
 * colour. The clicked button's help context selects the colour, and the tool bar then takes the
 * pictures, the colour and a layer refresh inside one RecordEdit call. The window hides itself
 * last.
 */
#include "dialogs/select_color.h"

#include "dialogs/select_color_design.h"
#include "platform/widgets/skin_button.h"

namespace orvo {

TfmSelectColor::TfmSelectColor(QWidget* owner, PickerWindowHost& mainWindow, ColorPickerHost& toolBar)
    : QWidget(owner), m_main(mainWindow), m_toolBar(toolBar)
{
    setObjectName(QStringLiteral("fmSelectColor"));
    setWindowTitle(QStringLiteral("fmSelectColor"));
    FormCreate();
    hide();
}

void TfmSelectColor::FormCreate()
{
    resize(FormSize(kSelectColorWidth, kSelectColorHeight));
    m_controls = BuildForm(this, SelectColorDesign());
    for (QWidget* control : m_controls.inOrder()) {
        if (auto* button = qobject_cast<SkinButton*>(control))
            connect(button, &SkinButton::clicked, this, [this, button] { btncolorblackClick(button); });
    }
}

SkinButton* TfmSelectColor::ColorButton(std::string_view name) const
{
    return qobject_cast<SkinButton*>(m_controls.find(name));
}

void TfmSelectColor::btncolorblackClick(SkinButton* sender)
{
    const int index = sender->property("helpContext").toInt();
    // The help context indexes kSelectColorTable: btncolorred carries 2 and picks 0x0000FF, red
    // being the lowest byte. Any value outside 0..5 changes nothing and leaves the picker open.
    if (index < 0 || index >= int(kSelectColorTable.size()))
        return;
    const QImage normal = sender->picture(SkinButton::PicNormal);
    m_toolBar.RecordEdit(tr("Contour colour"), [&] {
        m_toolBar.SetColorButtonPictures(normal, normal, sender->picture(SkinButton::PicDown));
        m_toolBar.SetContourColor(kSelectColorTable[std::size_t(index)]);
        m_toolBar.RefreshCurrentLayer();
    });
    hide();
}

void TfmSelectColor::paintEvent(QPaintEvent*) { m_main.PaintSeeThrough(this); }

} // namespace orvo
