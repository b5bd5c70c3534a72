/*
 * Shows the teeth of the current view as toggle buttons and keeps the buttons, the model's teeth
 * and the tool bar's current tooth in step. Execute sets only what is visible before it shows the
 * window, while UpdateTooth also takes the pressed state from the model and tints pressed buttons
 * green. A click runs the other way, from the button to the model and the tool bar, and tints red.
 * The view is fetched anew each time and may be null.
 */
#include "dialogs/tooth_selection.h"

#include "dialogs/tooth_selection_design.h"
#include "dialogs/tooth_selection_tint.h"
#include "model/orvo_custom_view.h"
#include "model/orvo_types.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/skin_button.h"

namespace orvo {

namespace {

constexpr Color kWorkedOnTint = clRed;
constexpr Color kPlacedTint = clLime;

QString buttonName(int n) { return QStringLiteral("btnTooth%1").arg(n); }
QString labelName(int n) { return QStringLiteral("lbTooth%1").arg(n); }

} // namespace

TfmToothSelection::TfmToothSelection(QWidget* owner, PickerWindowHost& mainWindow, ToothPickerHost& toolBar)
    : QWidget(owner), m_main(mainWindow), m_toolBar(toolBar)
{
    setObjectName(QStringLiteral("fmToothSelection"));
    setWindowTitle(QStringLiteral("fmToothSelection"));
    FormCreate();
    hide();
}

void TfmToothSelection::FormCreate()
{
    resize(FormSize(kToothSelectionWidth, kToothSelectionHeight));
    m_controls = BuildForm(this, ToothSelectionDesign());
    for (QWidget* control : m_controls.inOrder()) {
        auto* button = qobject_cast<SkinButton*>(control);
        // The design holds both "btntooth15" and "btnTooth13", so the prefix is compared in lower
        // case. Labels fail the cast and are skipped.
        if (!button || !button->objectName().toLower().startsWith(QLatin1String("btntooth")))
            continue;
        // The buttons do not change under the mouse.
        button->setPicture(SkinButton::PicMouseOver, QImage());
        connect(button, &SkinButton::clicked, this, [this, button] { btntooth15Click(button); });
        m_toothButtons.push_back(button);
    }
}

SkinButton* TfmToothSelection::ToothButton(int n) const
{
    return qobject_cast<SkinButton*>(m_controls.find(buttonName(n).toStdString()));
}

QWidget* TfmToothSelection::ToothLabel(int n) const { return m_controls.find(labelName(n).toStdString()); }

void TfmToothSelection::Execute()
{
    TOrvoCustomView* view = CurrentView();
    for (SkinButton* button : m_toothButtons) {
        const int n = ToothNumberOfButton(button->objectName());
        TOrvoTooth* tooth = view ? view->GetTeethByIndex(n) : nullptr;
        button->setVisible(tooth && tooth->Enabled());
        // isVisibleTo ignores whether the picker itself is shown. It may still be hidden here, and
        // isVisible would then be false for every button.
        if (tooth)
            ToothLabel(n)->setVisible(button->isVisibleTo(this));
    }
    show();
    raise();
}

void TfmToothSelection::UpdateTooth()
{
    TOrvoCustomView* view = CurrentView();
    for (SkinButton* button : m_toothButtons) {
        const int n = ToothNumberOfButton(button->objectName());
        button->setVisible(view != nullptr);
        if (!view) {
            // A number without its tooth would stand alone on the chart.
            ToothLabel(n)->setVisible(false);
            continue;
        }
        TOrvoTooth* tooth = view->GetTeethByIndex(n);
        button->setVisible(tooth && tooth->Enabled());
        if (!tooth)
            continue;
        ToothLabel(n)->setVisible(button->isVisibleTo(this));
        // The pressed state follows the model, not earlier clicks. An active tooth's button turns
        // green even if a click had made it red, as the tint starts again from the normal picture.
        button->setDown(tooth->Active());
        if (button->isDown())
            button->setPicture(SkinButton::PicDown, TintedPicture(button->picture(SkinButton::PicNormal), kPlacedTint));
    }
}

void TfmToothSelection::btntooth15Click(SkinButton* sender)
{
    const int n = ToothNumberOfButton(sender->objectName());
    TOrvoCustomView* view = CurrentView();
    DrawingSurface* surface = m_main.WorkArea();
    // The button has already toggled: down means the tooth was just picked, up means it was
    // released.
    if (sender->isDown()) {
        surface->deselect();
        sender->setPicture(SkinButton::PicDown, TintedPicture(sender->picture(SkinButton::PicNormal), kWorkedOnTint));
        // Read before SetCurrentTooth replaces it. With 13 current and 14 picked, tooth 13 becomes
        // inactive and its button comes up, then 14 becomes current.
        const int previous = m_toolBar.CurrentTooth();
        // The tooth picked again (its button was released by an update while it stayed current)
        // is not the previous one: it must stay pressed.
        if (previous >= 0 && previous != n && view && view->GetTeethByIndex(previous)) {
            view->GetTeethByIndex(previous)->SetActive(false);
            if (SkinButton* before = ToothButton(previous))
                before->setDown(false);
        }
        m_toolBar.SetCurrentTooth(n);
        m_toolBar.EnableNext();
    } else if (view) {
        if (TOrvoTooth* tooth = view->GetTeethByIndex(n))
            tooth->SetActive(false);
        surface->deselect();
        m_toolBar.SetCurrentTooth(-1);
    }
    surface->updateSurface();
    update();
}

void TfmToothSelection::paintEvent(QPaintEvent*) { m_main.PaintSeeThrough(this); }

} // namespace orvo
