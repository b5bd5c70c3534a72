#pragma once
// TfmSplah — the splash of the first seconds of start-up: the splash picture in its own shape,
// the "Loading" label drawn on it, and nine frames looping at ten a second in its top right.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;

namespace orvo {
class WindowDragger;
}

inline constexpr int kSplashFrameCount = 9;

// The sizes are device-independent: on a screen with a device pixel ratio above 1 the pictures
// hold that many times the pixels each way, their device pixel ratio set.
struct SplashPictures {
    QImage background;                                  // 600 × 384 with alpha
    std::array<QImage, kSplashFrameCount> frames;       // "Load0" … "Load8", 72 × 72 with alpha
};

class TfmSplah : public QWidget {
public:
    // The pictures from the program's resources. Throws EOrvoError when one is missing.
    explicit TfmSplah(QWidget* owner = nullptr);
    TfmSplah(const SplashPictures& pictures, QWidget* owner = nullptr);

    // Shows the next frame over the prepared picture (the timer calls it every 100 ms).
    void AnimeTimerTimer();

    int animeIndex() const { return FAnimeIndex; }
    const QImage& preparedBitmap() const { return FBitMap; }

    static constexpr QPoint kFramePosition{515, 0};
    static constexpr int kFrameInterval = 100; // ms

private:
    void buildForm(const QImage& background);
    void centreOnScreen();

    QLabel* fundalImagine = nullptr;
    QTimer AnimeTimer;
    QLabel* lbLoading = nullptr;
    QImage FBitMap;
    int FAnimeIndex = 0;
    std::array<QImage, kSplashFrameCount> FAnime;
    orvo::WindowDragger* FDragger = nullptr;
};

// The splash's pictures from the program's resources. Throws EOrvoError naming a missing one.
SplashPictures loadSplashPictures();
