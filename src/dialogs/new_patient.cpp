/*
 * Builds the patient page from a design table and keeps its controls and a TOrvoViews project in
 * step. StartToolBar copies names and enabled states from the project into the controls and shows
 * the page; the click and text handlers carry changes the other way and emit projectEdited.
 * Controls are tied to teeth, views and contours by component name alone, which the functions of
 * the rules header translate. The constructor has to build the form first, then look up the named
 * controls, then connect them, since the handlers work through the stored pointers.
 */
#include "dialogs/new_patient.h"

#include "dialogs/new_patient_design.h"
#include "dialogs/new_patient_rules.h"
#include "model/orvo_views.h"
#include "platform/desktop/event_guard.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/skin_button.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

#include <algorithm>

namespace orvo {

namespace {

// The section lines under the captions.
QWidget* makeBevel(const ControlRow&, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A skinned LED or picture button draws its pictures at their own size from its top-left
// corner: it is made as large as they are, so none is cut off.
void growToPictures(const FormControls& controls)
{
    for (QWidget* control : controls.inOrder()) {
        if (!qobject_cast<CheckLed*>(control) && !qobject_cast<SkinButton*>(control))
            continue;
        const QSize hint = control->sizeHint();
        // Each side grows on its own and never shrinks: a 29 × 38 control with a hint of 35 × 30
        // becomes 35 × 38, its top-left corner unmoved.
        control->resize(std::max(control->width(), hint.width()), std::max(control->height(), hint.height()));
    }
}

bool startsWith(const QString& name, const char* prefix)
{
    return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The standard face colour of the forms.
constexpr QRgb kBtnFace = 0xFFF0F0F0;

} // namespace

TfmNewPatient::TfmNewPatient(TOrvoViews& viewList, QWidget* owner) : QWidget(owner), FViewList(viewList)
{
    setObjectName(QStringLiteral("fmNewPatient"));
    setWindowTitle(QStringLiteral("New patient form"));
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor::fromRgba(kBtnFace));
    setPalette(face);
    // A plain child widget lets its parent show through; auto-fill is what gets the Window colour
    // set above painted behind the controls.
    setAutoFillBackground(true);
    setFont(FormFont(new_patient_design::kFormFont, font()));

    BuildOptions options;
    // Bevel1 to Bevel4 are the only Custom rows of the table, so makeBevel can ignore the row it
    // is given.
    options.custom = makeBevel;
    m_controls = BuildForm(this, new_patient_design::Controls(), options);
    resize(FormSize(new_patient_design::kWidth, new_patient_design::kHeight));
    growToPictures(m_controls);

    edPatientName = m_controls.get<QLineEdit>("edPatientName");
    chkVestibular = m_controls.get<CheckLed>("chkVestibular");
    chkOcclusal = m_controls.get<CheckLed>("chkOcclusal");
    chkProfile = m_controls.get<CheckLed>("chkProfile");
    chk12Hour = m_controls.get<CheckLed>("chk12Hour");
    chkInitial = m_controls.get<CheckLed>("chkInitial");
    chkOrtodontic = m_controls.get<CheckLed>("chkOrtodontic");
    chkProstethic = m_controls.get<CheckLed>("chkProstethic");
    edPatientName->installEventFilter(this);
    setFocusProxy(edPatientName);
    // Connected only after BuildForm, so that no text set while building can reach
    // edPatientNameChange and rename the project.
    connectHandlers();
    // An explicit hide keeps the page out of sight when its parent is shown; a child that was
    // never hidden would appear together with it.
    hide();
}

TfmNewPatient::~TfmNewPatient() = default;

void TfmNewPatient::connectHandlers()
{
    // The inner lambda holds its own copy of the handler, so the connections stay valid after this
    // method returns. Each signal then runs its handler through runGuarded.
    auto guarded = [this](auto handler) { return [this, handler] { runGuarded(this, handler); }; };
    for (QWidget* control : m_controls.inOrder()) {
        const QString name = control->objectName();
        // One handler serves all 20 tooth LEDs and another all 20 pictures. The view and contour
        // LEDs pass the cast but not the prefix test and are connected one by one below; the
        // lbTooth labels fail both casts.
        if (auto* led = qobject_cast<CheckLed*>(control); led && startsWith(name, "tooth"))
            connect(led, &CheckLed::clicked, this, guarded([this, led] { tooth15Click(led); }));
        else if (auto* button = qobject_cast<SkinButton*>(control); button && startsWith(name, "btntooth"))
            connect(button, &SkinButton::clicked, this, guarded([this, button] { btntooth15Click(button); }));
    }
    connect(chkVestibular, &CheckLed::clicked, this, guarded([this] { chkVestibularClick(); }));
    connect(chkOcclusal, &CheckLed::clicked, this, guarded([this] { chkOcclusalClick(); }));
    connect(chkProfile, &CheckLed::clicked, this, guarded([this] { chkProfileClick(); }));
    connect(chk12Hour, &CheckLed::clicked, this, guarded([this] { chk12HourClick(); }));
    connect(chkInitial, &CheckLed::clicked, this, guarded([this] { chkInitialClick(); }));
    connect(chkOrtodontic, &CheckLed::clicked, this, guarded([this] { chkOrtodonticClick(); }));
    connect(chkProstethic, &CheckLed::clicked, this, guarded([this] { chkProstethicClick(); }));
    connect(edPatientName, &QLineEdit::textChanged, this, guarded([this] { edPatientNameChange(); }));
}

QWidget* TfmNewPatient::FindComponent(const QString& name) const
{
    return m_controls.find(name.toStdString());
}

void TfmNewPatient::StartToolBar()
{
    for (TOrvoViewType type : kAllViewTypes)
        m_controls.get<CheckLed>(LedNameOfView(type))->setValue(FViewList.Views(type)->Enabled());
    edPatientName->setText(FViewList.PatientName());
    edPatientName->selectAll();
    // The chart shows the vestibular view's teeth.
    const TOrvoCustomView* vestibular = FViewList.Views(vtVestibular);
    for (int i = 0; i < vestibular->ToothCount(); ++i) {
        const TOrvoTooth* tooth = vestibular->Teeth(i);
        // A tooth without an LED on the chart is skipped: index 16 would give "tooth16", which no
        // row has, and the cast of null stays null.
        if (auto* led = qobject_cast<CheckLed*>(FindComponent(ToothLedName(tooth->ToothIndex()))))
            led->setValue(tooth->Enabled());
    }
    // A child is moved in its parent's coordinates, so the main window's own place on the screen
    // does not matter. A 970 × 620 page in a 1920 × 1080 parent lands at (475, 230).
    if (QWidget* main = parentWidget())
        move((main->width() - width()) / 2, (main->height() - height()) / 2);
    // Showing comes last, once the controls hold the project's state; it also leads through
    // showEvent to FormShow, which gives the name edit the focus.
    show();
    raise();
}

void TfmNewPatient::tooth15Click(CheckLed* Sender)
{
    const std::optional<int> number = ToothNumberOfLed(Sender->objectName());
    if (!number)
        return;
    // A view without this tooth returns null and is passed over. The signal follows the loop, so
    // one click reports one edit however many views changed.
    for (TOrvoViewType type : kAllViewTypes)
        if (TOrvoTooth* tooth = FViewList.Views(type)->GetTeethByIndex(*number))
            tooth->SetEnabled(Sender->value());
    emit projectEdited();
}

void TfmNewPatient::btntooth15Click(SkinButton* Sender)
{
    auto* led = qobject_cast<CheckLed*>(FindComponent(LedNameOfButton(Sender->objectName())));
    if (!led)
        return;
    led->setValue(!led->value());
    // The toggle has to come first, because tooth15Click takes the new state from the LED.
    tooth15Click(led);
}

void TfmNewPatient::viewLedClick(CheckLed* led)
{
    if (const std::optional<TOrvoViewType> view = ViewOfLed(led->objectName())) {
        FViewList.Views(*view)->SetEnabled(led->value());
        emit projectEdited();
    }
}

void TfmNewPatient::contourLedClick(CheckLed* led)
{
    const std::optional<TOrvoContourType> contour = ContourOfLed(led->objectName());
    if (!contour)
        return;
    // Unlike a view LED, which switches one view, a contour LED gives the same state to that
    // contour in every view.
    for (TOrvoViewType type : kAllViewTypes)
        FViewList.Views(type)->Contours(*contour)->SetEnabled(led->value());
    emit projectEdited();
}

void TfmNewPatient::chkVestibularClick() { viewLedClick(chkVestibular); }
void TfmNewPatient::chkOcclusalClick() { viewLedClick(chkOcclusal); }
void TfmNewPatient::chkProfileClick() { viewLedClick(chkProfile); }
void TfmNewPatient::chk12HourClick() { viewLedClick(chk12Hour); }
void TfmNewPatient::chkInitialClick() { contourLedClick(chkInitial); }
void TfmNewPatient::chkOrtodonticClick() { contourLedClick(chkOrtodontic); }
void TfmNewPatient::chkProstethicClick() { contourLedClick(chkProstethic); }

void TfmNewPatient::edPatientNameChange()
{
    // Filling the edit from the project (StartToolBar) writes the same name back: no edit.
    if (edPatientName->text() == FViewList.PatientName())
        return;
    // Stored before the signal, so a listener already reads the new name from the project. An
    // emptied edit stores an empty name.
    FViewList.SetPatientName(edPatientName->text());
    emit projectEdited();
}

void TfmNewPatient::edPatientNameEnter()
{
    edPatientName->selectAll();
}

void TfmNewPatient::FormShow()
{
    edPatientName->selectAll();
    edPatientName->setFocus(Qt::OtherFocusReason);
    // New is clicked on the tool bar, which keeps the keyboard: the main window the page sits
    // on takes it, so typing reaches the name at once.
    if (QWidget* main = window(); main != this && !main->isActiveWindow())
        main->activateWindow();
}

void TfmNewPatient::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

bool TfmNewPatient::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edPatientName && event->type() == QEvent::FocusIn) {
        edPatientNameEnter();
        // A click into the edit places the cursor after the focus arrives; select once it has.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edPatientName, [edit = edPatientName] { edit->selectAll(); });
    }
    // The filter only looks on: the base class returns false, so the edit still receives the focus
    // event and handles it itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvo
