// TfmToolBar: creation, the look, the layout of its two sizes, docking, hit testing, dragging,
// double-clicks, keys and the refused close.
#include "toolbar/tool_bar.h"

#include "monitor/default_monitor_platform.h"
#include "monitor/sys_monitor_thread.h"
#include "platform/desktop/event_guard.h"
#include "platform/desktop/window_drag.h"
#include "platform/desktop/window_effects.h"
#include "platform/desktop/window_stacking.h"
#include "platform/surface/drawing_surface.h"
#include "platform/widgets/gauge_bar.h"
#include "platform/widgets/skin_button.h"
#include "platform/widgets/skinning.h"
#include "skin/data_folder.h"
#include "skin/geometry.h"
#include "workplace/edit_history.h"
#include "toolbar/tool_bar_design.h"
#include "toolbar/tool_bar_layout.h"
#include "workplace/project_commands_rules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <array>

namespace orvo {

namespace design = tool_bar_design;
namespace layout = tool_bar_layout;

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

std::string nameOf(const QWidget* control) { return control->objectName().toStdString(); }

} // namespace

template <typename Handler>
void TfmToolBar::run(Handler&& handler)
{
    runGuarded(this, std::forward<Handler>(handler));
}

// ---- creation ---------------------------------------------------------------------------------------

TfmToolBar::TfmToolBar(MainWindowHost& main, QWidget* owner, TfmToolBarOptions options)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_main(main), m_options(std::move(options))
{
    // Both start true, so that the first expand below runs its whole path and the unlock in it
    // switches no mode.
    FCollapsed = true;
    m_work.SetOverlayMode(true);

    setObjectName(QStringLiteral("fmToolBar"));
    // The panel floats beside the window the user works in and is rarely the active one itself:
    // its hints show on hover all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(text(design::kCaption));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button)); // clBtnFace
    setPalette(palette);
    setFont(FormFont(design::kFormFont, font()));
    resize(FormSize(design::kFormWidth, design::kFormHeight));
    prepareLayeredWindow(this);
    buildControls();

    // The system window exists from here on; it floats above the main window it controls.
    create();
    if (QWidget* mainWindow = m_main.MainWindow(); mainWindow && windowHandle()) {
        mainWindow->winId();
        windowHandle()->setTransientParent(mainWindow->windowHandle());
        keepAboveOwner(this, mainWindow);
    }
    SetCollapsed(false);

    // The project commands build their dialogs from the same rules at every use.
    const QString dataFolder = QString::fromStdString(DataFolder);
    openProject = openProjectRequest(dataFolder, m_main.MainWindow());
    saveProject = saveProjectRequest(dataFolder, QString(), m_main.MainWindow());
    saveProject.initialFolder = dataFolder;
    saveProject.fileName.clear();

    FSysMonitor = std::make_unique<TSysMonitorThread>(m_options.monitorPlatform ? m_options.monitorPlatform()
                                                                                : CreateDefaultMonitorPlatform());
    FBilaRect = layout::BilaRect();

    // Any free spot of the picture drags the panel, in overlay mode only.
    m_dragger = new WindowDragger(this, [this](const QPoint& windowPos) {
        return layout::PressDrags(m_work.OverlayMode(), IsInControl(windowPos.x(), windowPos.y()));
    });
    connectControls();
    installHistory();
}

TfmToolBar::~TfmToolBar()
{
    // The monitor switches its services off as it goes; the main window may still ask about it.
    FSysMonitor.reset();
    FBitMap = QImage();
}

void TfmToolBar::buildControls()
{
    m_controls = BuildForm(this, design::Controls());
    const auto button = [this](std::string_view name) { return m_controls.get<SkinButton>(name); };
    btnLoad = button("btnLoad");
    btnSave = button("btnSave");
    btnLock = button("btnLock");
    btnOk = button("btnOk");
    btnUnLock = button("btnUnLock");
    btnApply = button("btnApply");
    btnNew = button("btnNew");
    btnColor = button("btnColor");
    btnAnnotation = button("btnAnnotation");
    btnPrint = button("btnPrint");
    btnMinimize = button("btnMinimize");
    btnFrontal = button("btnFrontal");
    btnProfile = button("btnProfile");
    btnOcclusal = button("btnOcclusal");
    btn12Hour = button("btn12Hour");
    btnClose = button("btnClose");
    btnShowPrint = button("btnShowPrint");
    btnBack = button("btnBack");
    btnNext = button("btnNext");
    lbSlideCaption = m_controls.get("lbSlideCaption");
    lbThinckness = m_controls.get("lbThinckness");
    btnExport = button("btnExport");
    btnUnGroup = button("btnUnGroup");
    btnGroup = button("btnGroup");
    slider = m_controls.get<GaugeBar>("slider");
    slideThickness = m_controls.get<GaugeBar>("slideThickness");

    // The sliders' looks: the transparency track on a solid ground, the thickness wedge on a
    // patterned one; both knobs 10 pixels long.
    const struct {
        GaugeBar* gauge;
        const char* track;
        const char* knob;
        GaugeBar::Background background;
    } gauges[] = {
        {slider, "slidealpha", "slidebtnalpha", GaugeBar::Background::Solid},
        {slideThickness, "slidethikness", "slidebtnthikness", GaugeBar::Background::Pattern},
    };
    for (const auto& g : gauges) {
        QImage track;
        QImage knob;
        LoadScreenPicture(track, QString::fromLatin1(g.track));
        LoadScreenPicture(knob, QString::fromLatin1(g.knob));
        g.gauge->setTrackPicture(track);
        g.gauge->setHandlePicture(knob);
        g.gauge->setHandleLength(std::max(1, ScaleValue(10)));
        g.gauge->setBackground(g.background, QColor());
    }
    slider->setEnabled(false);
    slideThickness->setEnabled(false);

    for (QWidget* control : m_controls.inOrder())
        control->installEventFilter(this);
}

void TfmToolBar::connectControls()
{
    const struct {
        SkinButton* button;
        void (TfmToolBar::*handler)();
    } clicks[] = {
        {btnLoad, &TfmToolBar::btnLoadClick},         {btnSave, &TfmToolBar::btnSaveClick},
        {btnLock, &TfmToolBar::btnLockClick},         {btnOk, &TfmToolBar::btnOkClick},
        {btnUnLock, &TfmToolBar::btnUnLockClick},     {btnApply, &TfmToolBar::btnApplyClick},
        {btnNew, &TfmToolBar::btnNewClick},           {btnColor, &TfmToolBar::btnColorClick},
        {btnAnnotation, &TfmToolBar::btnAnnotationClick}, {btnPrint, &TfmToolBar::btnPrintClick},
        {btnMinimize, &TfmToolBar::btnMinimizeClick}, {btnFrontal, &TfmToolBar::btnFrontalClick},
        {btnProfile, &TfmToolBar::btnProfileClick},   {btnOcclusal, &TfmToolBar::btnOcclusalClick},
        {btn12Hour, &TfmToolBar::btn12HourClick},     {btnClose, &TfmToolBar::btnCloseClick},
        {btnShowPrint, &TfmToolBar::btnShowPrintClick}, {btnBack, &TfmToolBar::btnBackClick},
        {btnNext, &TfmToolBar::btnNextClick},         {btnExport, &TfmToolBar::btnExportClick},
        {btnUnGroup, &TfmToolBar::btnUnGroupClick},   {btnGroup, &TfmToolBar::btnGroupClick},
    };
    for (const auto& c : clicks) {
        connect(c.button, &SkinButton::clicked, this, [this, handler = c.handler] { run([&] { (this->*handler)(); }); });
        // Every button's mouse movement is btnCloseMouseMove.
        connect(c.button, &SkinButton::mouseMoved, this, [this] {
            if (!FIsInButton) {
                FIsInButton = true;
                hoverChanged();
            }
        });
    }
    // A slider dragged or stepped with the keys is one undo step until the button or key is let go.
    connect(slider, &GaugeBar::changed, this,
            [this] { run([this] { m_work.History().record(tr("Transparency"), [this] { sliderChange(); }, 1); }); });
    connect(slideThickness, &GaugeBar::changed, this, [this] {
        run([this] { m_work.History().record(tr("Line thickness"), [this] { slideThicknessChange(); }, 2); });
    });
}

DrawingSurface* TfmToolBar::workArea() const { return m_main.WorkArea(); }

// ---- the look ---------------------------------------------------------------------------------------

void TfmToolBar::UpdateLayeredWindow()
{
    if (!isVisible() || FBackPicture.isNull())
        return;
    ++m_composeCount;
    updateLayeredFromPicture(this, FBackPicture, FBitMap);
}

void TfmToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first picture on screen is already the composed one.
    UpdateLayeredWindow();
}

void TfmToolBar::hoverChanged()
{
    // Recompose only when the control under the mouse is another one than last time: a move
    // within one control changes nothing that shows.
    if (m_underMouse == m_hovered)
        return;
    m_hovered = m_underMouse;
    UpdateLayeredWindow();
}

void TfmToolBar::SetBackResName(const QString& value)
{
    if (value == FBackResName)
        return;
    FBackResName = value;
    FMakeProportional = false;
    PrepareProportional();
}

void TfmToolBar::PrepareProportional()
{
    if (FMakeProportional)
        return;
    const bool wasVisible = isVisible();
    if (wasVisible)
        withdrawFromScreen(this);
    FMakeProportional = true;
    // In device pixels: the tool bar's look is as sharp as the screen.
    LoadScreenPicture(FBackPicture, FBackResName);
    for (const ControlRow& row : design::Controls()) {
        QWidget* control = m_controls.find(row.name);
        const bool visible = layout::VisibleInLayout(row.name, FCollapsed);
        control->setGeometry(FormRect(layout::ControlPlace(row, FCollapsed)));
        control->setVisible(visible);
        if (visible)
            SkinAgain(control);
    }
    DockToOriginalPos();
    resize(FBackPicture.deviceIndependentSize().toSize());
    UpdateLayeredWindow();
    if (wasVisible) {
        returnToScreen(this);
        UpdateLayeredWindow();
    }
}

void TfmToolBar::SkinAgain(QWidget* control)
{
    // The colour button shows the chosen colour's picture, set by the colour picker; its skin by
    // name would put the generic picture back at every expand.
    if (control != btnColor || btnColor->picture(SkinButton::PicNormal).isNull()) {
        UpdateControl(control);
        return;
    }
    std::array<QImage, SkinButton::kPicCount> chosen;
    for (int slot = 0; slot < SkinButton::kPicCount; ++slot)
        chosen[std::size_t(slot)] = btnColor->picture(SkinButton::Pic(slot));
    UpdateControl(btnColor);
    for (int slot = 0; slot < SkinButton::kPicCount; ++slot)
        btnColor->setPicture(SkinButton::Pic(slot), chosen[std::size_t(slot)]);
}

void TfmToolBar::DockToOriginalPos() { move(layout::DockPosition(FCollapsed)); }

bool TfmToolBar::IsDefaultVisible(const QWidget* AControl) const
{
    return layout::IsDefaultVisible(nameOf(AControl));
}

bool TfmToolBar::IsCollapsedControll(const QWidget* AControl) const
{
    return layout::IsCollapsedControll(nameOf(AControl));
}

void TfmToolBar::SetCollapsed(bool value)
{
    if (value == FCollapsed)
        return;
    FCollapsed = value;
    if (value) {
        SetBackResName(text(design::kCollapsedPicture));
        btnLockClick();
    } else {
        SetBackResName(text(design::kExpandedPicture));
        btnUnLockClick();
    }
}

void TfmToolBar::SwitchToGroupButtons()
{
    btnOk->hide();
    btnApply->hide();
    btnGroup->show();
    btnUnGroup->show();
}

// ---- hit testing ------------------------------------------------------------------------------------

QWidget* TfmToolBar::GetControlFromPoint(int X, int Y) const
{
    for (QWidget* control : m_controls.inOrder()) {
        if (control->parentWidget() != this || control->isHidden() || !control->isEnabled())
            continue;
        const QRect g = control->geometry();
        // Edges included on all four sides: left <= X <= left + width.
        if (X >= g.left() && X <= g.left() + g.width() && Y >= g.top() && Y <= g.top() + g.height())
            return control;
    }
    return nullptr;
}

bool TfmToolBar::IsInBila(int X, int Y) const { return layout::ContainsInclusive(FBilaRect, QPoint(X, Y)); }

// ---- the window's handlers --------------------------------------------------------------------------

void TfmToolBar::closeEvent(QCloseEvent* event)
{
    // The panel cannot be closed by the user; the program ends through its Close button.
    event->ignore();
}

void TfmToolBar::keyReleaseEvent(QKeyEvent* event)
{
    // A held key acts once, when it is let go, as on the main window: the X server's repeats of
    // it come as press and release pairs and would each move a tooth and make an undo step.
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    run([&] { FormKeyUp(key, modifiers); });
}

void TfmToolBar::FormKeyUp(int Key, Qt::KeyboardModifiers Shift) { m_main.workAreaKeyUp(this, Key, Shift); }

void TfmToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    const QPoint pos = event->position().toPoint();
    // A double-click on a control is the control's; on a free spot it is the panel's.
    if (IsInControl(pos.x(), pos.y()))
        return;
    run([&] { FormDblClick(pos); });
}

void TfmToolBar::FormDblClick(QPoint windowPos)
{
    if (layout::DoubleClickToggles(m_work.OverlayMode(), m_main.TransparentWnd(), IsInBila(windowPos.x(), windowPos.y())))
        SetCollapsed(!FCollapsed);
}

void TfmToolBar::btnMinimizeClick() { m_main.MinimizeApplication(); }

bool TfmToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Each step runs after the control has taken the event and changed its own state.
    switch (event->type()) {
    case QEvent::Enter:
        m_underMouse = qobject_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [this] { hoverChanged(); });
        break;
    case QEvent::Leave:
        // The wheel over a slider is one undo step until the mouse leaves it.
        if (watched == slider || watched == slideThickness)
            m_work.History().endMerge();
        if (m_underMouse == watched)
            m_underMouse = nullptr;
        QTimer::singleShot(0, this, [this] { hoverChanged(); });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (event->type() == QEvent::MouseButtonRelease && (watched == slider || watched == slideThickness))
            m_work.History().endMerge();
        QTimer::singleShot(0, this, [this] { UpdateLayeredWindow(); });
        break;
    case QEvent::KeyRelease:
        // A held key steps the slider with repeated presses: one undo step until it is let go.
        if ((watched == slider || watched == slideThickness) && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_work.History().endMerge();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- what the main window asks --------------------------------------------------------------------

void TfmToolBar::SelectionDrawn(const QRect& selection)
{
    m_work.SetLastSelection(selection);
    btnNext->setEnabled(true);
    UpdateLayeredWindow();
}

bool TfmToolBar::AnnotationMode() const { return btnAnnotation->isEnabled() && btnAnnotation->isDown(); }

QRect TfmToolBar::ColorButtonScreenRect() const
{
    return btnColor->isVisible() ? QRect(btnColor->mapToGlobal(QPoint(0, 0)), btnColor->size()) : QRect();
}

} // namespace orvo
