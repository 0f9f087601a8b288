/*
 * Reads a colour correction from JSON and applies it in place to every pixel of a canvas. The
 * steps run in a fixed order: saturation, contrast, brightness, tint, then clamping and opacity.
 */
#include "Grade.h"

#include "JsonRead.h"

namespace Tessaroo::Art {

Grade Grade::FromJson(const nlohmann::json& source) {
    Grade grade;
    grade._saturation = ReadFloat(source, "saturation", 1);
    grade._brightness = ReadFloat(source, "brightness", 1);
    grade._contrast = ReadFloat(source, "contrast", 1);
    grade._tint = ReadColor(source, "tint", grade._tint);
    grade._tintAmount = ReadFloat(source, "tintAmount", 0);
    grade._opacity = ReadFloat(source, "opacity", 1);
    return grade;
}

void Grade::Apply(Canvas& canvas) const {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba& p = canvas.At(x, y);
            const float luma = p.Luma();
            Rgba c = Mix(Rgba{luma, luma, luma, p.a}, p, _saturation);
            // Contrast stretches around mid grey: 0.9 at contrast 2 becomes 1.3. Brightness 0.5
            // then brings it to 0.65, which clamping between the steps would lose.
            auto contrast = [this](float v) { return (v - 0.5f) * _contrast + 0.5f; };
            c = {contrast(c.r) * _brightness, contrast(c.g) * _brightness,
                 contrast(c.b) * _brightness, p.a};
            // The tint takes the pixel's own alpha, so mixing it in leaves transparency alone.
            c = Mix(c, _tint.WithAlpha(p.a), _tintAmount);
            p = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), p.a * _opacity};
        }
    }
}

}  // namespace Tessaroo::Art
