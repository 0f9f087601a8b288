#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "Color.h"
#include "Noise.h"
#include "Vec2.h"
#include "WoodGrain.h"

namespace Tessaroo::Art {

// What colour a layer has at a point: "#rrggbb", or {"type": "linear" |
// "radial" | "wood" | "noise", ...}.
class Fill {
public:
    static Fill FromJson(const nlohmann::json& source);

    Rgba At(Vec2 p) const;

private:
    enum class Type { Solid, Linear, Radial, Wood, Noise };

    Rgba Gradient(float t) const;

    Type _type = Type::Solid;
    Rgba _color;
    std::vector<std::pair<float, Rgba>> _stops;
    Vec2 _from;
    Vec2 _to;
    float _radius = 1;
    std::shared_ptr<const WoodGrain> _wood;
    std::shared_ptr<const Noise> _noise;
    Vec2 _scale{1, 1};
    int _octaves = 3;
};

}  // namespace Tessaroo::Art
