#include "app/main_window.h"
#include "app/color_picker_place.h"

#include "app/form_designs.h"
#include "app/information_window.h"
#include "app/main_window_help.h"
#include "app/main_window_see_through.h"
#include "app/main_window_support.h"
#include "app/setup_backdrop.h"
#include "model/orvo_views.h"
#include "platform/desktop/desktop_open.h"
#include "platform/desktop/interrupted_save_offer.h"
#include "platform/desktop/user_dialogs.h"
#include "platform/desktop/window_effects.h"
#include "image/errors.h"
#include "platform/surface/drawing_surface.h"
#include "platform/surface/vector_object_format.h"
#include "platform/widgets/skin_button.h"
#include "platform/widgets/form_builder.h"
#include "platform/widgets/skinning.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"
#include "skin/repository_picture_source.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace orvo {

using namespace main_window_support;

namespace {
constexpr qint64 kActivationEchoMs = 500;
} // namespace

// ---- creation ---------------------------------------------------------------------------------

TfmMain::TfmMain(QWidget* owner, TfmMainOptions options)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), m_options(std::move(options))
{
    FTransparentForm = false;
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Orvo Divuvev ver 1.0b"));
    // The alpha channel of the window is chosen when its X window is made: only with a compositor
    // can the locked window be see-through pixel by pixel; without one it is cut to a shape.
    m_alphaVisual = compositorRunning();
    if (m_alphaVisual)
        setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(kWindowColorKey.r, kWindowColorKey.g, kWindowColorKey.b));
    setPalette(palette);
    resize(FormSize(kMainFormWidth, kMainFormHeight));

    workArea = new DrawingSurface(this);
    workArea->setObjectName(QStringLiteral("workArea"));
    workArea->setProperty("tag", 1);
    workArea->setBackgroundColor(palette.color(QPalette::Window));
    workArea->setBackdrop([this](QPainter& painter) { PaintSetUpBackdrop(painter, *this); },
                          DrawingSurface::BackdropReach::OutsideBackground);

    // Scaled once and skinned here; the window itself always covers the work area.
    const FormControls controls = BuildForm(workArea, MainWindowDesign());
    btnHelp = controls.get<SkinButton>("btnHelp");
    btnInfo = controls.get<SkinButton>("btnInfo");
    // They belong to the set-up picture, which is centred in the work area: placed with it, they
    // stay beside the docked tool bar on a screen of another shape too.
    for (SkinButton* button : {btnHelp, btnInfo})
        button->move(button->pos() + QPoint(MarginX, MarginY));

    startApp = new QTimer(this);
    startApp->setObjectName(QStringLiteral("startApp"));
    startApp->setSingleShot(true);
    startApp->setInterval(5000);

    // The surface's settings.
    workArea->selectionGrips = GripStyle{GripShape::Box, 5, QColor(0, 0, 128), QColor(255, 251, 240)};
    workArea->layerGrips = GripStyle{GripShape::Circle, 5, QColor(0, 0, 128), QColor(255, 251, 240)};
    workArea->resizeGrips = GripStyle{GripShape::Box, 5, QColor(0, 0, 128), QColor(255, 251, 240)};
    workArea->layerBox = LayerBoxStyle{QColor(0, 255, 0), 1, true};
    workArea->maxSelectionDistance = 5;
    workArea->setCurrentLayer(0);

    // Layer 0 gets its picture when the window is first shown.
    FBackLayer = &workArea->layer(0);
    FBackLayer->Locked = true;
    FBackLayer->Selectable = false;
    FBackLayer->bitmap = Bitmap(1, 1);

    SetupMarkerObject();

    FViewList = std::make_unique<TOrvoViews>(ScaledWidth, ScaledHeight, ScaleValue(50));
    FViewList->SetMessageHandler([this](const QString& message) {
        showMessage(message, QStringLiteral("Information"), this);
    });
    // A damaged annotation block is refused by the load, not later when its view is shown.
    FViewList->SetAnnotationCheck([](std::span<const std::uint8_t> block) { (void)readAnnotationContent(block); });
    FViewList->SetBusyCursorHandler([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    FViewList->LoadDefaults(RepositoryPictureSource());

    m_seeThrough = std::make_unique<MainWindowSeeThrough>(this, workArea, m_alphaVisual);

    startApp->setInterval(int(m_options.startDelay.count()));

    connectSurface();
    connect(startApp, &QTimer::timeout, this, [this] { runGuarded(this, [this] { startAppTimer(); }); });
    connect(btnHelp, &SkinButton::clicked, this, [this] { runGuarded(this, [this] { btnHelpClick(); }); });
    connect(btnInfo, &SkinButton::clicked, this, [this] { runGuarded(this, [this] { btnInfoClick(); }); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { runGuarded(this, [&] { applicationStateChanged(state); }); });

    placeOnWorkArea();
    KeepOnTop();
}

TfmMain::~TfmMain()
{
    // The project refers to the surface: it goes first.
    FBackWindow.clear();
    FViewList.reset();
}

void TfmMain::connectSurface()
{
    auto run = [this](auto&& handler) { runGuarded(this, handler); };
    connect(workArea, &DrawingSurface::selectionChanged, this, [=, this] { run([this] { workAreaSelectionChange(); }); });
    connect(workArea, &DrawingSurface::clicked, this, [=, this](QPoint pos) { run([&] { workAreaClick(pos); }); });
    connect(workArea, &DrawingSurface::doubleClicked, this, [=, this](QPoint pos) { run([&] { workAreaDblClick(pos); }); });
    connect(workArea, &DrawingSurface::mouseReleased, this,
            [=, this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                run([&] { workAreaMouseUp(button); });
            });
    connect(workArea, &DrawingSurface::keyReleased, this, [=, this](int key, Qt::KeyboardModifiers modifiers) {
        run([&] { workAreaKeyUp(workArea, key, modifiers); });
    });
    connect(workArea, &DrawingSurface::afterDrawObject, this,
            [this](int handle, QPainter* painter, QRect rect) { workAreaAfterDrawObject(handle, painter, rect); },
            Qt::DirectConnection);
}

void TfmMain::SetupMarkerObject()
{
    VectorObject& defaults = workArea->objectDefaults();
    defaults.kind = ObjectKind::Bitmap;
    defaults.bitmap = repositoryPicture(QStringLiteral("markerpoint"));
    defaults.style = ObjectStyle::Selectable | ObjectStyle::Moveable | ObjectStyle::Visible | ObjectStyle::HideGrips;
    defaults.memoHasBitmap = true;
    defaults.memoBorderColor = makeColor(0, 0, 128);
    defaults.softShadow = false;
    defaults.width = defaults.bitmap.width();
    defaults.height = defaults.bitmap.height();
}

SurfaceLayer& TfmMain::backLayer() { return *FBackLayer; }

// ---- bounds -----------------------------------------------------------------------------------

void TfmMain::SetBounds(int, int, int, int) { placeOnWorkArea(); }

void TfmMain::placeOnWorkArea()
{
    if (m_placing)
        return;
    m_placing = true;
    const QRect target = workAreaRect();
    if (geometry() != target)
        setGeometry(target);
    m_placing = false;
}

void TfmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (geometry() != workAreaRect())
        QTimer::singleShot(0, this, [this] { placeOnWorkArea(); });
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    workArea->setGeometry(rect());
    if (geometry() != workAreaRect())
        QTimer::singleShot(0, this, [this] { placeOnWorkArea(); });
}

// ---- show, close, application events ------------------------------------------------------------

void TfmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeOnWorkArea();
    if (!m_shown) {
        m_shown = true;
        runGuarded(this, [this] { FormShow(); });
    }
}

void TfmMain::FormShow()
{
    SetBackImage(QStringLiteral("main-background"));
    SetTransparentForm(false);
    startApp->start();
}

void TfmMain::startAppTimer()
{
    startApp->stop();
    FBackImage = QStringLiteral("main-background");
    if (!m_toolBar)
        return;
    m_toolBar->SetViewList(FViewList.get());
    m_toolBar->SetTransparentForm(false);
    offerToRestoreInterruptedSaves(*FViewList, {}, this);
    const QStringList arguments =
        m_options.arguments ? *m_options.arguments : QCoreApplication::arguments().mid(1);
    // A name that does not open as a project is still handed on: the load tells the user why,
    // where ignoring it would leave them thinking the project was opened.
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        m_toolBar->LoadFromFile(arguments.first());
    // Without a window manager nothing gives a newly shown window the keyboard focus: the
    // shortcuts would not work until the user clicks.
    if (!QApplication::activeWindow())
        takeKeyboardFocus(this);
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    runGuarded(this, [this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TfmMain::FormClose()
{
    if (m_toolBar)
        m_toolBar->StopWin32Support();
}

void TfmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimized = isMinimized();
    if (minimized == m_wasMinimized)
        return;
    m_wasMinimized = minimized;
    runGuarded(this, [&] {
        if (minimized) {
            AppEventsMinimize();
        } else {
            restoreMinimizedWithUs();
            AppEventsRestore();
            AppEventsRestoreMessage();
        }
    });
}

void TfmMain::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        AppEventsActivate();
    else if (state == Qt::ApplicationInactive)
        AppEventsDeactivate();
}

void TfmMain::AppEventsMinimize()
{
    FPrevMagActive = m_toolBar && m_toolBar->SysMonitorMagActive();
    if (FPrevMagActive)
        m_toolBar->StopWin32Support();
}

void TfmMain::AppEventsRestore()
{
    if (FPrevMagActive && m_toolBar)
        m_toolBar->StartWin32Support();
}

void TfmMain::AppEventsDeactivate() { KeepOnTop(); }

// Restoring the minimised program in overlay mode: the screen behind may have changed; the window
// is not on it yet, so it need not hide.
void TfmMain::AppEventsRestoreMessage()
{
    if (FTransparentForm && !FTransparentWnd)
        UpdateBackImage(false);
}

// The program became active in overlay mode: capture afresh behind the withdrawn windows. One
// activation may be reported more than once (by Qt and by the window manager): it captures once.
void TfmMain::AppEventsActivate()
{
    if (!FTransparentForm || FTransparentWnd || isMinimized() || !isVisible() || m_capturing)
        return;
    if (m_sinceCapture.isValid() && m_sinceCapture.elapsed() < kActivationEchoMs)
        return;
    UpdateBackImage(true);
}

// ---- pickers ------------------------------------------------------------------------------------

void TfmMain::SetColorPicker(QWidget* picker)
{
    fmColors = picker;
    if (picker) {
        picker->setParent(this, Qt::Widget);
        picker->hide();
    }
}

void TfmMain::SetToothPicker(ToothPickerInterface* picker)
{
    fmTooths = picker;
    if (picker && picker->PickerWindow()) {
        picker->PickerWindow()->setParent(this, Qt::Widget);
        picker->PickerWindow()->hide();
    }
}

void TfmMain::SelectColor()
{
    if (!fmColors)
        return;
    fmColors->setParent(workArea, Qt::Widget);
    // Beside the colour button wherever the tool bar stands; the design's place without one.
    QPoint at(ScaleValue(19), ScaleValue(777));
    const QRect button = m_toolBar ? m_toolBar->ColorButtonScreenRect() : QRect();
    if (!button.isEmpty() && m_toolBar->ToolBarWindow()) {
        const QRect surface(workArea->mapToGlobal(QPoint(0, 0)), workArea->size());
        at = workArea->mapFromGlobal(
            ColorPickerPlace(button, m_toolBar->ToolBarWindow()->frameGeometry(), fmColors->size(), surface));
    }
    fmColors->move(at);
    fmColors->show();
    fmColors->raise();
}

void TfmMain::CloseSelectColor()
{
    if (fmColors)
        fmColors->hide();
}

void TfmMain::SelectTooth()
{
    if (!fmTooths || !fmTooths->PickerWindow())
        return;
    QWidget* picker = fmTooths->PickerWindow();
    picker->setParent(workArea, Qt::Widget);
    picker->move((workArea->width() - picker->width()) / 2, workArea->height() - picker->height() - 50);
    fmTooths->Execute();
    picker->raise();
}

void TfmMain::UpdateTooth()
{
    if (fmTooths)
        fmTooths->UpdateTooth();
}

void TfmMain::CloseSelectTooth()
{
    if (fmTooths && fmTooths->PickerWindow())
        fmTooths->PickerWindow()->hide();
}

void TfmMain::CloseAnnotationWindow()
{
    if (m_annotation)
        m_annotation->CloseWindow();
}

// ---- help and information -----------------------------------------------------------------------------

void TfmMain::btnHelpClick()
{
    const QString file = main_window_help::findHelpFile(QCoreApplication::applicationFilePath());
    // Minimised only once a viewer shows the manual: otherwise nothing would be left on screen.
    openDocumentInViewer(file, this, [this, file](bool started, const QString& detail) {
        runGuarded(this, [&] {
            if (!started)
                throw EOrvoError(main_window_help::viewerFailedMessage(file, detail).toStdString());
            MinimizeApplication();
        });
    });
}

void TfmMain::btnInfoClick()
{
    TfmInformation information(this);
    information.exec();
}

void TfmMain::MinimizeApplication()
{
    m_minimizedWithUs.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->isMinimized()) {
            m_minimizedWithUs.append(window);
            window->showMinimized();
        }
    }
    showMinimized();
}

void TfmMain::restoreMinimizedWithUs()
{
    const auto windows = std::exchange(m_minimizedWithUs, {});
    for (const QPointer<QWidget>& window : windows) {
        if (window && window->isMinimized())
            window->showNormal();
    }
}

} // namespace orvo
