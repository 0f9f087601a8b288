#pragma once

#include <cstdint>
#include <vector>

#include "Color.h"

namespace Tessaroo::Art {

enum class BlendMode { Normal, Multiply, Screen, Erase };

// A float RGBA picture that layers are composited onto, then written as PNG.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    Rgba& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Rgba& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }

    // Composites `color` scaled by `coverage` (0 to 1) onto one pixel.
    void Blend(int x, int y, const Rgba& color, float coverage, BlendMode mode);

    // 8-bit RGBA PNG bytes.
    std::vector<std::uint8_t> EncodePng() const;

private:
    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

}  // namespace Tessaroo::Art
