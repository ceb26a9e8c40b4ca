#pragma once
// A picture being drawn: floating-point RGBA pixels, blended "source over"
// (or added, for light), encoded as PNG at the end. Pixel (x, y) covers the
// square [x, x+1) x [y, y+1); y grows downwards.
#include <vector>

#include "common/Asset.h"
#include "imagegen/Colour.h"

namespace tools::img {

class Canvas {
  public:
    Canvas(int width, int height, Rgba fill = kClear);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Lays `colour` over pixel (x, y) with its alpha times `coverage` (0..1).
    // Pixels outside the canvas are ignored.
    void Blend(int x, int y, Rgba colour, float coverage);
    // Adds light: the colour times its alpha times `amount`, brightening
    // what is there (opaque pixels stay opaque).
    void AddLight(int x, int y, Rgba colour, float amount);
    // The straight colour of pixel (x, y).
    Rgba At(int x, int y) const;

    // RGBA, 8 bits a channel (rounded, alpha kept).
    Bytes EncodePng() const;

  private:
    int width_, height_;
    std::vector<Rgba> px_;  // premultiplied
};

}  // namespace tools::img
