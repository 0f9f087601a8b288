/*
 * Computes the colour of cut wood at any point from a seed and a few settings. FromJson places the
 * log once; At then depends on the position alone. It turns the point into grain coordinates,
 * measures its distance from the log's axis, bends that with noise and knots, and uses the
 * position between two rings to mix the colours before fibres, pores and shading.
 */
#include "WoodGrain.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "ArtError.h"
#include "JsonRead.h"

namespace Tessaroo::Art {

WoodGrain WoodGrain::FromJson(const nlohmann::json& source) {
    const int seed = ReadInt(source, "seed", 1);
    // Unsigned arithmetic wraps around, so negative and large seeds work too.
    WoodGrain grain(static_cast<std::uint32_t>(seed) * 2654435761U + 12345U);
    grain._base = ReadColor(source, "base");
    // "base" has to be read first, as the light and dark defaults derive from it.
    grain._light = ReadColor(source, "light", grain._base);
    grain._dark = ReadColor(source, "dark", grain._base.Scaled(0.6f));
    grain._spacing = ReadFloat(source, "spacing", 12);
    if (grain._spacing <= 0) throw ArtError("\"spacing\" must be above 0");
    const float angle = ReadFloat(source, "angle", 0) * std::numbers::pi_v<float> / 180.0f;
    grain._cos = std::cos(angle);
    grain._sin = std::sin(angle);
    grain._warp = ReadFloat(source, "warp", grain._warp);
    grain._wobble = ReadFloat(source, "wobble", grain._wobble);
    grain._tilt = ReadFloat(source, "tilt", grain._tilt);
    grain._fibers = ReadFloat(source, "fibers", grain._fibers);
    grain._pores = ReadFloat(source, "pores", grain._pores);
    grain._contrast = ReadFloat(source, "contrast", grain._contrast);
    grain._variation = ReadFloat(source, "variation", grain._variation);
    // The seed places the log, so every seed is a different cut of wood.
    const Noise& n = grain._noise;
    // The log's heart lies somewhere around the picture, so the cut shows
    // arches on some seeds and nearly straight grain on others.
    const Vec2 origin = ReadPoint(source, "origin", {64, 64});
    const float extent = ReadFloat(source, "extent", 128);
    // The same turn as in At, so the log and the pixels share coordinates.
    const float originU = origin.x * grain._cos + origin.y * grain._sin;
    const float originV = -origin.x * grain._sin + origin.y * grain._cos;
    // Each draw hashes its own pair of numbers; changing a pair alters the wood of existing seeds.
    // For hashes from 0 to 1, the defaults put the axis up to 76.8 px to either side of the
    // origin.
    grain._axis = originV + (n.Hash(1, 7) - 0.5f) * extent * ReadFloat(source, "spread", 1.2f);
    grain._depth = (0.3f + 2.0f * n.Hash(2, 9)) * grain._spacing;
    grain._along = originU + (n.Hash(3, 11) - 0.5f) * ReadFloat(source, "length", extent) * 1.4f;
    grain._phase = n.Hash(4, 13);
    if (const auto it = source.find("knots"); it != source.end()) {
        if (!it->is_array()) throw ArtError("\"knots\" must be a list of [x, y, r]");
        for (const nlohmann::json& knot : *it) {
            if (!knot.is_array() || knot.size() != 3 || !knot[0].is_number() ||
                !knot[1].is_number() || !knot[2].is_number()) {
                throw ArtError("a knot must be [x, y, r]");
            }
            // Both lists grow together, as At pairs them by index.
            grain._knots.push_back({knot[0].get<float>(), knot[1].get<float>()});
            grain._knotRadii.push_back(knot[2].get<float>());
        }
    }
    return grain;
}

Rgba WoodGrain::At(Vec2 p) const {
    const float u = p.x * _cos + p.y * _sin;
    const float v = -p.x * _sin + p.y * _cos;
    const float s = _spacing;
    // Noise is stretched along the grain and scaled by the spacing, so the figure keeps its
    // proportions when the rings get wider.
    const float bend = _noise.Fbm(u / (28 * s), v / (9 * s), 3) - 0.5f;
    const float wob = _noise.Fbm(u / (5 * s) + 17.0f, v / (1.4f * s), 3) - 0.5f;
    const float across = v - _axis + _warp * 5 * s * bend;
    // The axis changes depth along the grain, which is what closes the rings into arches.
    const float height = _depth + _tilt * (u - _along);
    float r = std::sqrt(across * across + height * height) + _wobble * s * 1.5f * wob;
    // Good years and bad: rings of uneven width.
    r += s * 1.8f * (_noise.Fbm(r / (4 * s) + 3.3f, 7.1f, 2) - 0.5f);
    float knotCore = 0;
    for (std::size_t i = 0; i < _knots.size(); ++i) {
        const float kr = _knotRadii[i];
        const float dist = (p - _knots[i]).Length();
        // Rings crowd around a knot and swirl past it.
        const float pull = std::exp(-(dist * dist) / (kr * kr * 6));
        // Adds 2.5 radii at the knot's centre, nothing at about 2.1 radii, and slightly less than
        // nothing beyond, fading with distance.
        r += pull * (kr * 2.5f - dist * 1.2f);
        knotCore = std::max(knotCore, 1 - SmoothStep(kr * 0.55f, kr, dist));
    }
    const float t = r / s + _phase;
    // The fraction between two rings: r 30 at spacing 12 and phase 0 gives t 2.5 and ring 0.5.
    // floor keeps it from going negative even when r does.
    const float ring = t - std::floor(t);
    // Early wood is pale and soft; late wood darkens towards a sharp edge.
    const float late = std::pow(ring, 2.6f) * (1 - SmoothStep(0.9f, 1.0f, ring));
    Rgba color = Mix(_light, _base, SmoothStep(0.0f, 0.75f, ring));
    // The power holds the dark back until late in the ring: halfway it is only about 0.16.
    color = Mix(color, _dark, late * _contrast);
    // Sampling by the bent "across" instead of v makes fibres follow the warp.
    const float fibre = (_noise.Value(u / (6 * s) + 5.0f, across / 2.2f) - 0.5f) * 0.7f +
                        (_noise.Value(u / (2 * s) - 9.0f, across / 1.1f) - 0.5f) * 0.3f;
    float shade = 1 + _fibers * fibre * 2;
    const float pore = _noise.Value(u / (1.6f * s) + 41.0f, across / 1.3f);
    shade -= _pores * SmoothStep(0.8f, 0.97f, pore);
    // Uses the plain position, so these broad patches aren't stretched along the grain.
    shade += _variation * (_noise.Fbm(p.x / (30 * s) - 3.0f, p.y / (30 * s) + 8.0f, 2) - 0.5f) * 2;
    color = color.Scaled(shade);
    // Mixed in after shading, so fibres and pores show only faintly through a knot.
    if (knotCore > 0) color = Mix(color, _dark.Scaled(0.7f), knotCore * 0.85f);
    // Only the base colour's alpha counts; that of light and dark has no effect.
    color.a = _base.a;
    return color;
}

}  // namespace Tessaroo::Art
