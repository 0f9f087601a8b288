#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "Color.h"
#include "Noise.h"
#include "Vec2.h"

namespace Tessaroo::Art {

// Flat-sawn wood: the growth rings of a slightly tilted log cut by the
// sprite's plane, bent by slow noise, with fibres, pores and knots.
class WoodGrain {
public:
    // {"light", "base", "dark", "spacing" (px between rings), "angle" (grain
    // direction, degrees), "seed", "warp", "wobble", "tilt", "fibers",
    // "pores", "contrast", "variation", "knots": [[x, y, r], ...], "origin"
    // and "extent" (the area the log is placed around: its middle, its size
    // across and "length" along the grain), "spread"}
    static WoodGrain FromJson(const nlohmann::json& source);

    Rgba At(Vec2 p) const;

private:
    explicit WoodGrain(std::uint32_t seed) : _noise(seed) {}

    Noise _noise;
    Rgba _light;
    Rgba _base;
    Rgba _dark;
    float _spacing = 12;
    float _cos = 1;
    float _sin = 0;
    float _warp = 0.6f;
    float _wobble = 0.3f;
    float _tilt = 0.25f;
    float _fibers = 0.12f;
    float _pores = 0.12f;
    float _contrast = 0.6f;
    float _variation = 0.12f;
    float _axis = 0;   // where the log's centre lies across the grain
    float _depth = 0;  // how deep below the surface the centre lies
    float _along = 0;  // where along the grain the arches peak
    float _phase = 0;
    std::vector<Vec2> _knots;
    std::vector<float> _knotRadii;
};

}  // namespace Tessaroo::Art
