#pragma once
// orvo::CheckLed — a check box drawn with three pictures (on, off, disabled). A click with the
// left button toggles the value and then emits clicked(); setting the value from code emits
// nothing, so a page can load its state without running its own handlers. Its pictures are drawn
// at their own size from the top-left corner, or shrunk to fit when the LED is smaller.
#include <QImage>
#include <QWidget>

namespace orvo {

class CheckLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit CheckLed(QWidget* parent = nullptr);

    const QImage& pictureOn() const { return m_on; }
    const QImage& pictureOff() const { return m_off; }
    const QImage& pictureDisabled() const { return m_disabled; }
    void setPictureOn(const QImage& image);
    void setPictureOff(const QImage& image);
    void setPictureDisabled(const QImage& image);

    bool value() const { return m_value; }
    void setValue(bool on);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The picture drawn now: disabled (or off when there is none), on or off.
    const QImage& shownPicture() const;
    QSize sizeHint() const override;

    // Toggles and emits clicked(), as a click of the mouse does.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage m_on;
    QImage m_off;
    QImage m_disabled;
    bool m_value = false;
    bool m_pressed = false;
    int m_tag = 0;
};

} // namespace orvo
