#pragma once
// orvo::Layer — one image layer as the project keeps it: the 31 values of the layer record of the
// project file, in file order, plus the layer's picture. The drawing surface copies layers to and
// from this record; the model only ever holds detached copies.
//
// Field names are the record's own names, so that file code, surface code and the inspector tool
// read alike. Fractions are of the layer's displayed size.
#include "image/bitmap.h"

#include <string>

namespace orvo {

struct LayerBox {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const LayerBox&, const LayerBox&) = default;
};

struct Layer {
    std::string Name;            // 1  at most 255 bytes, single-byte text; the program never names layers
    int ResizedWidth = 0;        // 2  displayed width, 0 = the picture's own width
    int ResizedHeight = 0;       // 3  displayed height, 0 = the picture's own height
    bool Visible = true;         // 4
    bool VisibleBox = true;      // 5  the layer's frame is drawn
    bool Selectable = true;      // 6
    int Transparency = 255;      // 7  opacity 0..255
    int PosX = 0;                // 8  left edge, surface-picture pixels
    int PosY = 0;                // 9  top edge
    double RotateCenterX = 0.5;  // 10 centre of the current rotation
    double RotateCenterY = 0.5;  // 11
    double fRotateCenterX = 0.5; // 12 centre for the next rotation
    double fRotateCenterY = 0.5; // 13
    double ResizeCenterX = 0.5;  // 14 fixed point when resizing
    double ResizeCenterY = 0.5;  // 15
    double Rotate = 0.0;         // 16 degrees; write it through setRotate
    bool Cropped = false;        // 17
    bool Locked = false;         // 18
    LayerBox ClientAreaBox;      // 19-22
    bool MagnifyEnabled = false; // 23
    double MagnifyRate = 2.0;    // 24
    int MagnifyStyle = 0;        // 25 0 = rectangle, 1 = ellipse
    int MagnifySource = 1;       // 26 0 = background layer, 1 = canvas
    int Operation = 0;           // 27 blend operation, 0 = normal
    int ResampleFilter = 0;      // 28 0 = none
    bool UseResampleFilter = false; // 29
    bool IsMask = false;         // 30
    bool DrawOuter = false;      // 31

    Bitmap bitmap; // not part of the record: never stored in the project file

    // The angle setter: the next-rotation centre becomes the current one, and a whole number of
    // turns becomes 0.
    void setRotate(double degrees);

    // Displayed size: the resized size, or the picture's own where that is 0.
    int displayWidth() const { return ResizedWidth != 0 ? ResizedWidth : bitmap.width(); }
    int displayHeight() const { return ResizedHeight != 0 ? ResizedHeight : bitmap.height(); }

    // The 31 record values equal (the pictures are not compared).
    bool sameRecord(const Layer& other) const;
};

} // namespace orvo
