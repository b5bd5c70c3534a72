#pragma once
// A rectangle as the program stores it: left, top, right, bottom (right and bottom exclusive).
namespace orvo {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    static Rect fromSize(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace orvo
