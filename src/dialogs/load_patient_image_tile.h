#pragma once
// One tile of the photo page: a picture (a photo, a drawing or a placeholder) shown fitted into
// the tile, keeping its aspect ratio, over one of three background styles.
//
// The fitted picture is made once each time the picture or the tile's size changes, never when
// the tile paints, so hovering over a tile that shows a 24-megapixel photo costs nothing.
#include "dialogs/load_patient_image_rules.h"
#include "image/bitmap.h"

#include <QImage>
#include <QWidget>

namespace orvo {

class PatientImageTile : public QWidget {
    Q_OBJECT

public:
    explicit PatientImageTile(QWidget* parent = nullptr);

    // The picture as loaded (full resolution); the tile keeps a copy (shared, copy-on-write).
    const Bitmap& picture() const { return m_picture; }
    void setPicture(const Bitmap& picture);

    TileStyle backgroundStyle() const { return m_style; }
    void setBackgroundStyle(TileStyle style);

    // What the tile draws: the picture fitted into the tile less room for the shadow.
    const QImage& fittedPicture() const { return m_fitted; }
    QRect fittedRect() const;
    // How many fitted pictures were made so far.
    int fitCount() const { return m_fitCount; }

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refit();
    QRect pictureArea() const;

    Bitmap m_picture;
    QImage m_fitted;
    TileStyle m_style = TileStyle::Solid;
    bool m_pressed = false;
    int m_fitCount = 0;
};

// `picture` resampled to fit into width × height, keeping its aspect ratio, with bicubic
// filtering. A picture many times larger is first averaged down by a whole factor (to no less
// than twice the target), so a 24-megapixel photo fits in a fraction of its decoding time with
// every source pixel contributing. Colours are weighted by alpha. An empty picture or size gives
// the empty picture.
Bitmap FittedTilePicture(const Bitmap& picture, int width, int height);

} // namespace orvo
