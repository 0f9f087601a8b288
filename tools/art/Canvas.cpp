/*
 * Composites colours onto a float picture and turns the result into PNG bytes. Blend changes one
 * pixel by colour, coverage and mode; EncodePng rounds the floats to bytes, encodes them and
 * checks the outcome before returning it. Colours are stored straight, so the Normal mode has to
 * divide by the new alpha.
 */
#include "Canvas.h"

#include <stb_image.h>

#include <cmath>
#include <cstring>

#include "ArtError.h"
#include "PngEncoder.h"

namespace Tessaroo::Art {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

// The clear alpha is spelled out because a default Rgba is opaque.
Canvas::Canvas(int width, int height)
    : _width(width),
      _height(height),
      _pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, const Rgba& color, float coverage, BlendMode mode) {
    const float sa = Clamp01(color.a * coverage);
    // Leaving here also keeps outA above zero for the division below.
    if (sa <= 0) return;
    Rgba& d = At(x, y);
    switch (mode) {
        case BlendMode::Normal: {
            // da is what still shows of the old pixel. Half-covering red over opaque blue gives sa
            // 0.5, da 0.5 and outA 1, hence (0.5, 0, 0.5); over a clear pixel the colour is taken
            // unchanged.
            const float da = d.a * (1 - sa);
            const float outA = sa + da;
            d = {(color.r * sa + d.r * da) / outA, (color.g * sa + d.g * da) / outA,
                 (color.b * sa + d.b * da) / outA, outA};
            break;
        }
        // Multiply and Screen use sa as the weight between the old and the new colour and keep the
        // alpha, so a clear pixel stays clear.
        case BlendMode::Multiply:
            d = {d.r + (d.r * color.r - d.r) * sa, d.g + (d.g * color.g - d.g) * sa,
                 d.b + (d.b * color.b - d.b) * sa, d.a};
            break;
        case BlendMode::Screen: {
            auto screen = [sa](float dc, float sc) {
                return dc + ((1 - (1 - dc) * (1 - sc)) - dc) * sa;
            };
            d = {screen(d.r, color.r), screen(d.g, color.g), screen(d.b, color.b), d.a};
            break;
        }
        case BlendMode::Erase:
            d.a *= 1 - sa;
            break;
    }
}

std::vector<std::uint8_t> Canvas::EncodePng() const {
    std::vector<std::uint8_t> rgba(_pixels.size() * 4);
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Rgba& p = _pixels[i];
        const std::uint8_t alpha = ToByte(p.a);
        // Invisible pixels carry no colour, which keeps the file small.
        rgba[i * 4 + 0] = alpha ? ToByte(p.r) : 0;
        rgba[i * 4 + 1] = alpha ? ToByte(p.g) : 0;
        rgba[i * 4 + 2] = alpha ? ToByte(p.b) : 0;
        rgba[i * 4 + 3] = alpha;
    }
    // The namespace is needed, as the bare name would find this member function.
    std::vector<std::uint8_t> png = Tessaroo::Art::EncodePng(rgba, _width, _height);
    // Read back with the decoder the game uses, so a fault in the encoder
    // stops the painter instead of shipping a broken picture.
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    // A failed decode returns null, which has to be tested before the bytes are compared.
    const bool same = decoded && w == _width && h == _height &&
                      std::memcmp(decoded, rgba.data(), rgba.size()) == 0;
    // Freed before the throw, so that the error path does not leak the decoded picture.
    stbi_image_free(decoded);
    if (!same) throw ArtError("the PNG written does not read back as painted");
    return png;
}

}  // namespace Tessaroo::Art
