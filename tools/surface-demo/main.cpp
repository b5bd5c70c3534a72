// Shows a DrawingSurface with a background, a photo-like layer, three rotated "teeth" and a
// marker, to try the interaction by hand.
//   Space: next interaction (move, move and resize, move and rotate, select, none)
//   G: grouping on or off (the two left teeth are grouped)   H: hide or show the markers
//   P: write the surface to surface-demo.png
#include "platform/surface/drawing_surface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// The ellipse flag sets the bitmap's third constructor argument, the pixel format and the shape
// together, so these must stay in step. Corners outside the ellipse are not painted and keep what
// the constructor left there.
orvo::Bitmap makePicture(int w, int h, QColor colour, bool ellipse)
{
    orvo::Bitmap b(w, h, ellipse);
    // The QImage wraps the bitmap's own buffer without copying, so painting on it fills b
    // directly; b must outlive both the view and the painter.
    QImage view(b.bits(), w, h, b.bytesPerLine(), ellipse ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    QPainter p(&view);
    p.setRenderHint(QPainter::Antialiasing);
    if (ellipse) {
        p.setBrush(colour);
        p.setPen(QPen(Qt::black, 3));
        // The 2-pixel inset leaves room for the 3-pixel pen, which reaches 1.5 pixels outside the
        // outline.
        p.drawEllipse(QRect(2, 2, w - 4, h - 4));
    } else {
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, colour);
        g.setColorAt(1, colour.darker(250));
        p.fillRect(view.rect(), g);
    }
    return b;
}

const char* modeName(orvo::MouseInteraction m)
{
    switch (m) {
    case orvo::MouseInteraction::None: return "none";
    case orvo::MouseInteraction::Select: return "select";
    case orvo::MouseInteraction::MoveLayers: return "move layers";
    case orvo::MouseInteraction::MoveResizeLayers: return "move and resize layers";
    case orvo::MouseInteraction::MoveRotateLayers: return "move and rotate layers";
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orvo::DrawingSurface surface;
    surface.resize(1100, 750);
    surface.setWindowTitle("Drawing surface");
    surface.layer(0).bitmap = makePicture(1000, 700, QColor(90, 120, 160), false);

    const int photo = surface.addLayer();
    surface.layer(photo).bitmap = makePicture(1600, 1000, QColor(220, 190, 160), false);
    // 1600 x 1000 shown at 640 x 400 is a factor of 0.4 both ways, so the picture is not
    // distorted.
    surface.layer(photo).ResizedWidth = 640;
    surface.layer(photo).ResizedHeight = 400;
    surface.layer(photo).PosX = 180;
    surface.layer(photo).PosY = 150;
    for (int t = 0; t < 3; ++t) {
        const int i = surface.addLayer();
        orvo::SurfaceLayer& l = surface.layer(i);
        l.bitmap = makePicture(90, 150, QColor(250, 250, 235), true);
        // Left edges fall at 300, 430 and 560; at 90 pixels wide that leaves gaps of 40 before
        // rotation. The angles run -15, 0 and 15, and t = 0 and 1 form the group.
        l.PosX = 300 + t * 130;
        l.PosY = 250;
        l.Rotate = -15.0 + 15.0 * t;
        l.Transparency = 200;
        l.Grouped = t < 2;
    }
    // The defaults are filled in before addObject, and the new object itself is then given only
    // its position.
    orvo::VectorObject& marker = surface.objectDefaults();
    marker.bitmap = makePicture(24, 32, QColor(200, 30, 30), true);
    marker.width = 24;
    marker.height = 32;
    marker.text = "Marker";
    const int h = surface.addObject();
    surface.object(h).left = 700;
    surface.object(h).top = 120;
    QObject::connect(&surface, &orvo::DrawingSurface::afterDrawObject, &surface,
                     [&surface](int handle, QPainter* p, QRect r) {
                         const orvo::VectorObject& o = surface.object(handle);
                         // The signal's label position is checked so that the text is drawn at the
                         // ielBegin stage alone, and not for an object without text.
                         if (o.labelPosition == orvo::LabelPosition::ielBegin && !o.text.empty()) {
                             p->setPen(Qt::red);
                             // The text box is 100 wide, centred on the object, and ends 2 pixels
                             // above it: with r.top() at 120 it covers rows 98 to 117.
                             p->drawText(QRect(r.center().x() - 50, r.top() - 22, 100, 20), Qt::AlignCenter,
                                         QString::fromLatin1(o.text.c_str()));
                         }
                     });

    surface.setMouseInteraction(orvo::MouseInteraction::MoveLayers);
    QObject::connect(&surface, &orvo::DrawingSurface::keyReleased, &surface, [&surface](int key, Qt::KeyboardModifiers) {
        using orvo::MouseInteraction;
        if (key == Qt::Key_Space) {
            static const MouseInteraction order[] = {MouseInteraction::MoveLayers, MouseInteraction::MoveResizeLayers,
                                                     MouseInteraction::MoveRotateLayers, MouseInteraction::Select,
                                                     MouseInteraction::None};
            // This search has no bound, so the array must hold every mode the surface can be in; a
            // new mode also changes the 5 below. From Select, index 3, the next is None at 4, and
            // from there (4 + 1) % 5 returns to MoveLayers.
            int next = 0;
            while (order[next] != surface.mouseInteraction())
                ++next;
            surface.setMouseInteraction(order[(next + 1) % 5]);
            std::printf("interaction: %s\n", modeName(surface.mouseInteraction()));
        } else if (key == Qt::Key_G) {
            surface.setLayersGrouping(!surface.layersGrouping());
            std::printf("grouping: %s\n", surface.layersGrouping() ? "on" : "off");
        } else if (key == Qt::Key_H) {
            // Only the first object's visibility decides the toggle for all of them. The count is
            // tested first so that an empty handle list is not indexed.
            const bool anyVisible = surface.objectCount() > 0 && surface.object(surface.objectHandles()[0]).isVisible();
            surface.setAllObjectsVisible(!anyVisible);
        } else if (key == Qt::Key_P) {
            const orvo::Bitmap b = surface.toBitmap();
            // This QImage borrows the pixels of b, which therefore stays alive until the save is
            // done. The RGBX format ignores the fourth byte, so the PNG comes out opaque.
            QImage(b.constBits(), b.width(), b.height(), b.bytesPerLine(), QImage::Format_RGBX8888).save("surface-demo.png");
            std::printf("wrote surface-demo.png\n");
        }
        // Flushing makes the messages appear at once even when stdout is a pipe or a file.
        std::fflush(stdout);
    });
    QObject::connect(&surface, &orvo::DrawingSurface::selectionChanged, &surface, [&surface] {
        const QRect s = surface.selection();
        std::printf("selection on layer %d: %d, %d, %d x %d\n", surface.selectionLayer(), s.x(), s.y(), s.width(), s.height());
        std::fflush(stdout);
    });
    surface.show();
    return app.exec();
}
