#pragma once
// orvo::SkinButton — a picture button: one picture per state (normal, mouse over, mouse down,
// down, down with mouse over, down with mouse down, disabled), no frame, no focus.
//
// Toggling follows the speed-button rules the program was designed with: a button with group
// index 0 is a plain push button and never stays down; a button with a group index stays down
// after a click, and pressing one releases the other buttons of the same group among its
// siblings (the same parent widget). A down button comes up again on a click only when
// allowAllUp is set. Setting a button down from code releases its group as well; setting a
// button up from code is refused while allowAllUp is off, so a radio group always keeps one
// button down.
//
// A state without its own picture falls back (down states to PicDown, everything to PicNormal),
// so a button skinned with only the required pictures still shows something in every state.
#include <QImage>
#include <QWidget>

#include <array>

namespace orvo {

class SkinButton : public QWidget {
    Q_OBJECT
    // A non-zero tag keeps the designed pictures when the button is skinned.
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    enum Pic { PicNormal, PicMouseOver, PicMouseDown, PicDown, PicDownMouseOver, PicDownMouseDown, PicDisabled };
    static constexpr int kPicCount = PicDisabled + 1;

    explicit SkinButton(QWidget* parent = nullptr);

    const QImage& picture(Pic which) const { return m_pictures[which]; }
    void setPicture(Pic which, const QImage& image);

    // Drawn stretched to the button, or at its own size from the top-left corner.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on) { m_allowAllUp = on; }
    bool isDown() const { return m_down; }
    // Emits no click. See the header comment for what is refused.
    void setDown(bool down);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The picture slot that the button shows in its present state (before fall-backs).
    Pic stateSlot() const;
    // The picture actually drawn: the state's own picture or its fall-back.
    const QImage& shownPicture() const;

    bool isMouseOver() const { return m_mouseOver; }
    bool isMousePressed() const { return m_mousePressed; }

    QSize sizeHint() const override;

    // Presses and releases the button as a click of the mouse would (toggling, then clicked()).
    void click();

signals:
    // A completed click: the left button went down and up again over the button. Any toggling
    // has happened before this is emitted.
    void clicked();
    void mouseMoved(QPoint pos, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggleOnClick();
    void releaseGroup();

    std::array<QImage, kPicCount> m_pictures;
    bool m_stretch = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    bool m_down = false;
    int m_tag = 0;
    bool m_mouseOver = false;
    bool m_mousePressed = false;
};

} // namespace orvo
