#pragma once
// The large pictures: window backgrounds, the tool bar panel, the splash and information
// pictures and the splash animation.
#include "canvas.h"

namespace artgen {

QImage mainBackground();   // 1920 × 1040, the set-up screen
QImage workForm();         // 1920 × 1040, behind the wizard pages
QImage toolBarPanel();     // 178 × 975, the expanded tool bar
QImage toolBarBall();      // 110 × 110, the collapsed tool bar
QImage uploadBackground(); // 1141 × 679 RGB, the photo page
QImage logoIntro();        // RGB
QImage splashPicture();    // 600 × 384
QImage informationPicture(); // 600 × 409
QImage loadingFrame(int index); // 72 × 72, frames 0..8 of the splash animation

// The program's logo: a ball with a crown in it.
void paintLogoBall(QPainter& painter, const QPointF& centre, double radius);

} // namespace artgen
