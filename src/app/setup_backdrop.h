#pragma once
// The set-up screen without a frame. The set-up background ("main-background", "workForm") is
// drawn for a 1920 × 1040 area and centred in the work area; around it the window would show its
// own colour, clBtnFace, as a light frame. Instead the picture's edge pixels are carried out to
// the window's edges, so the background fills the work area at any size. Only the paint changes:
// the picture, the layers' positions, the margins and the colour key stay as they are.
#include <QPoint>
#include <QSize>

class QImage;
class QPainter;

namespace orvo {

class TfmMain;

// Paints the parts of the area (0, 0)–`area` that lie outside `picture` placed at `at`, each
// pixel in the colour of the picture's nearest edge pixel (straight out from an edge, the corner
// pixel beyond a corner). Nothing is painted over the picture itself.
void PaintEdgeExtension(QPainter& painter, const QImage& picture, QPoint at, QSize area);

// The main window's backdrop: in set-up mode (neither overlay nor locked) the edge extension of
// layer 0 around its place on the surface; in the other modes nothing.
void PaintSetUpBackdrop(QPainter& painter, const TfmMain& main);

} // namespace orvo
