#pragma once
// orvo::GaugeBar — a horizontal slider drawn from two pictures: the track (stretched over the
// whole control) and the handle, a knob `handleLength` pixels long that slides along it. No
// arrows, no border; without a track picture the background is a solid colour or a pattern.
//
// The position always lies in [minimum, maximum]. Every change of the position, by the mouse, the
// keyboard, the wheel or setPosition from code, emits changed() exactly once, and only when the
// value really changed: loading a value into the slider runs its handler as a move by the user
// would.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace orvo {

class GaugeBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    enum class Background { Solid, Pattern };

    explicit GaugeBar(QWidget* parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // Clamps the position into the new range (emitting changed() when that moves it).
    void setRange(int minimum, int maximum);
    int position() const { return m_position; }
    // Clamped to the range; emits changed() when the value changes.
    void setPosition(int value);

    int handleLength() const { return m_handleLength; }
    void setHandleLength(int pixels);
    // Arrow keys and one wheel notch move by this; Page Up/Down by ten times it.
    int step() const { return m_step; }
    void setStep(int step) { m_step = step < 1 ? 1 : step; }

    Background background() const { return m_background; }
    void setBackground(Background background, QColor color);

    void setTrackPicture(const QImage& picture);
    void setHandlePicture(const QImage& picture);
    const QImage& trackPicture() const { return m_track; }
    const QImage& handlePicture() const { return m_handle; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The handle's rectangle for the present position, in widget pixels.
    QRect handleRect() const;
    // The position whose handle is centred on widget x (clamped).
    int positionAt(int x) const;

    QSize sizeHint() const override;

signals:
    void changed(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The release of a key the slider took is the slider's too: it goes to no parent.
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int clamp(int value) const;

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_handleLength = 10;
    int m_step = 1;
    Background m_background = Background::Solid;
    QColor m_color;
    QImage m_track;
    QImage m_handle;
    int m_tag = 0;
    // While the handle is dragged: where in the handle it was grabbed.
    int m_grabOffset = -1;
    int m_wheelRemainder = 0;
};

} // namespace orvo
