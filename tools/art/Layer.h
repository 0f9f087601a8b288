#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "Canvas.h"
#include "Fill.h"
#include "Noise.h"
#include "Shape.h"

namespace Tessaroo::Art {

// One painted outline: the union of "shapes" less "minus", painted as its
// shadows, then its fill with bevel and texture, its inner shadows (a
// carved edge is a dark one offset down-right and a light one up-left),
// then its strokes.
class Layer {
public:
    static Layer FromJson(const nlohmann::json& source);

    void Paint(Canvas& canvas) const;

private:
    struct Shadow {
        Vec2 offset;
        float blur = 4;
        float spread = 0;
        Rgba color;
    };
    struct Bevel {
        float width = 8;
        float light = 0.35f;
        float dark = 0.35f;
        float profile = 1.6f;
        float rim = 0;
        bool inverted = false;
        Rgba lightColor{1.0f, 0.96f, 0.86f, 1};
    };
    struct Stroke {
        float width = 2;
        float offset = 0;  // where the stroke's middle sits from the outline
        Rgba color;
    };
    struct Texture {
        float amount = 0.1f;
        Vec2 scale{2, 2};
        Noise noise{1};
    };

    float Distance(Vec2 p) const;
    Vec2 Normal(Vec2 p) const;
    Rgba Shade(Vec2 p, float distance) const;

    std::vector<Shape> _shapes;
    std::vector<Shape> _minus;
    std::optional<Fill> _fill;
    std::optional<Bevel> _bevel;
    std::vector<Stroke> _strokes;
    std::vector<Shadow> _shadows;
    std::vector<Shadow> _innerShadows;
    std::optional<Texture> _texture;
    float _opacity = 1;
    float _feather = 1;
    bool _clip = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace Tessaroo::Art
