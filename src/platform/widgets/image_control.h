#pragma once
// orvo::ImageControl — a picture on a form (a background or a decoration), drawn at its own size
// from the top-left corner or stretched to the control. Clicks are reported for pages that use a
// picture as a click target.
#include <QImage>
#include <QWidget>

namespace orvo {

class ImageControl : public QWidget {
    Q_OBJECT
    // A non-zero tag keeps the designed picture when the form is skinned.
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& image);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
    int m_tag = 0;
};

} // namespace orvo
