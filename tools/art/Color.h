#pragma once

#include <string>

namespace Tessaroo::Art {

// Straight (not premultiplied) colour with channels from 0 to 1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // "#rrggbb" or "#rrggbbaa"; throws ArtError on anything else.
    static Rgba Parse(const std::string& text);

    Rgba Scaled(float k) const { return {r * k, g * k, b * k, a}; }
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Rgba Mix(const Rgba& from, const Rgba& to, float t);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

}  // namespace Tessaroo::Art
