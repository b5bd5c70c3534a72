#include "app/splash_window.h"

#include "app/form_designs.h"
#include "platform/desktop/window_drag.h"
#include "platform/desktop/window_effects.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

TfmSplah::TfmSplah(QWidget* owner) : TfmSplah(loadSplashPictures(), owner) {}

TfmSplah::TfmSplah(const SplashPictures& pictures, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FAnime(pictures.frames)
{
    setObjectName(QStringLiteral("fmSplah"));
    setWindowTitle(QStringLiteral("fmSplah"));
    buildForm(pictures.background);

    AnimeTimer.setInterval(kFrameInterval);
    connect(&AnimeTimer, &QTimer::timeout, this, &TfmSplah::AnimeTimerTimer);
    AnimeTimer.start();

    // Every opaque point is a handle to drag the splash by.
    FDragger = new orvo::WindowDragger(this);
}

void TfmSplah::buildForm(const QImage& background)
{
    orvo::prepareLayeredWindow(this);

    fundalImagine = new QLabel(this);
    fundalImagine->setObjectName(QStringLiteral("fundalImagine"));
    fundalImagine->setPixmap(QPixmap::fromImage(background));
    fundalImagine->setGeometry(QRect(QPoint(0, 0), background.deviceIndependentSize().toSize()));

    // The splash is neither scaled nor skinned.
    const orvo::FormControls controls = orvo::BuildForm(this, orvo::SplashWindowDesign(), {.scale = false, .skin = false});
    // Tahoma's stand-in may run wider: the builder narrows the caption to its designed width.
    lbLoading = controls.get<QLabel>("lbLoading");

    orvo::updateLayeredFromPicture(this, background, FBitMap);
    centreOnScreen();
}

// Centred on the whole screen (not the work area), at its own size: the splash is not scaled.
void TfmSplah::centreOnScreen()
{
    if (QScreen* target = QGuiApplication::primaryScreen()) {
        const QRect screenRect = target->geometry();
        move(screenRect.x() + (screenRect.width() - width()) / 2, screenRect.y() + (screenRect.height() - height()) / 2);
    }
}

void TfmSplah::AnimeTimerTimer()
{
    QImage copy = FBitMap.copy();
    const QImage& frame = FAnime[std::size_t(FAnimeIndex)];
    {
        QPainter painter(&copy);
        painter.drawImage(QRect(kFramePosition, frame.deviceIndependentSize().toSize()), frame);
    }
    orvo::pushLayeredBitmap(this, copy, 255);
    FAnimeIndex = FAnimeIndex + 1;
    if (FAnimeIndex > kSplashFrameCount - 1)
        FAnimeIndex = 0;
}
