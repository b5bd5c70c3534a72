#pragma once
// TfmSelectColor — the colour picker: a column of six colour buttons floating over the drawing
// surface. A pick recolours the current contour drawing through the tool bar, gives the tool bar's
// colour button the picked colour's pictures and closes the picker.
//
// The main window owns it, places it and shows it (SelectColor).
#include "workplace/picker_hosts.h"
#include "platform/widgets/form_builder.h"

#include <QWidget>

namespace orvo {

class SkinButton;

class TfmSelectColor : public QWidget {
    Q_OBJECT

public:
    TfmSelectColor(QWidget* owner, PickerWindowHost& mainWindow, ColorPickerHost& toolBar);

    // The colour button of that name ("btncoloryellow"), or null.
    SkinButton* ColorButton(std::string_view name) const;

    // The colour buttons' click (sender: the colour button).
    void btncolorblackClick(SkinButton* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();

    PickerWindowHost& m_main;
    ColorPickerHost& m_toolBar;
    FormControls m_controls;
};

} // namespace orvo
