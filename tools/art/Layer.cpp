/*
 * Reads one layer from JSON and paints it onto a canvas by signed distance: negative inside the
 * outline, positive outside. Paint samples the distance at each pixel centre once, and the fill,
 * inner shadows and strokes turn that shared table into coverage. Shade colours a covered pixel
 * from the fill, bevel and texture. The passes draw over each other, so their order in Paint
 * decides what lies on top.
 */
#include "Layer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ArtError.h"
#include "JsonRead.h"

namespace Tessaroo::Art {

namespace {

// Light falls from the top left, as on every bevel of the game.
constexpr Vec2 LIGHT{-0.70710678f, -0.70710678f};

// A missing key gives an empty list, which lets the caller decide whether shapes are required.
std::vector<Shape> ReadShapes(const nlohmann::json& source, const char* key) {
    std::vector<Shape> shapes;
    const auto it = source.find(key);
    if (it == source.end()) return shapes;
    if (it->is_object()) {
        shapes.push_back(Shape::FromJson(*it));
    } else if (it->is_array()) {
        for (const nlohmann::json& shape : *it) shapes.push_back(Shape::FromJson(shape));
    } else {
        throw ArtError(std::string("\"") + key + "\" must be a shape or a list of shapes");
    }
    return shapes;
}

// Accepts a single item or a list under one key. A missing key gives no items, and a value that is
// no array goes to the read function, which has to reject what it cannot use.
template <class T, class Read>
std::vector<T> ReadOneOrMany(const nlohmann::json& source, const char* key, Read read) {
    std::vector<T> items;
    const auto it = source.find(key);
    if (it == source.end()) return items;
    if (it->is_array()) {
        for (const nlohmann::json& item : *it) items.push_back(read(item));
    } else {
        items.push_back(read(*it));
    }
    return items;
}

BlendMode ReadBlend(const nlohmann::json& source) {
    const std::string blend = ReadString(source, "blend", "normal");
    if (blend == "normal") return BlendMode::Normal;
    if (blend == "multiply") return BlendMode::Multiply;
    if (blend == "screen") return BlendMode::Screen;
    if (blend == "erase") return BlendMode::Erase;
    throw ArtError("unknown blend \"" + blend + "\"");
}

}  // namespace

Layer Layer::FromJson(const nlohmann::json& source) {
    if (!source.is_object()) throw ArtError("a layer must be an object");
    Layer layer;
    layer._shapes = ReadShapes(source, "shape");
    // Both keys may be given; their shapes join into one union.
    for (Shape& shape : ReadShapes(source, "shapes")) layer._shapes.push_back(std::move(shape));
    if (layer._shapes.empty()) throw ArtError("a layer needs \"shape\" or \"shapes\"");
    layer._minus = ReadShapes(source, "minus");
    // Without "fill" the layer still paints its shadows and strokes, and its bevel and texture
    // have no effect.
    if (const auto it = source.find("fill"); it != source.end()) {
        layer._fill = Fill::FromJson(*it);
    }
    if (const auto it = source.find("bevel"); it != source.end()) {
        Bevel bevel;
        bevel.width = ReadFloat(*it, "width", bevel.width);
        bevel.light = ReadFloat(*it, "light", bevel.light);
        bevel.dark = ReadFloat(*it, "dark", bevel.dark);
        bevel.profile = ReadFloat(*it, "profile", bevel.profile);
        bevel.rim = ReadFloat(*it, "rim", bevel.rim);
        bevel.inverted = ReadBool(*it, "inverted", false);
        bevel.lightColor = ReadColor(*it, "lightColor", bevel.lightColor);
        // Shade divides by the width, so zero must not get through.
        if (bevel.width <= 0) throw ArtError("a bevel needs a \"width\" above 0");
        layer._bevel = bevel;
    }
    layer._strokes = ReadOneOrMany<Stroke>(source, "stroke", [](const nlohmann::json& j) {
        Stroke stroke;
        stroke.width = ReadFloat(j, "width", stroke.width);
        stroke.color = ReadColor(j, "color");
        const std::string align = ReadString(j, "align", "center");
        if (align == "inside") {
            // The offset is that of the stroke's middle, so half the width puts one edge on the
            // outline. An inside stroke of width 4 has offset -2; an "inset" of 3 moves it to -5,
            // and it then spans distances -7 to -3.
            stroke.offset = -stroke.width / 2;
        } else if (align == "outside") {
            stroke.offset = stroke.width / 2;
        } else if (align != "center") {
            throw ArtError("stroke \"align\" must be inside, center or outside");
        }
        stroke.offset += ReadFloat(j, "inset", 0) * -1;
        return stroke;
    });
    auto readShadow = [](const nlohmann::json& j) {
        Shadow shadow;
        shadow.offset = ReadPoint(j, "offset", {0, 0});
        // The lower limit keeps the two edges passed to SmoothStep apart, at -0.5 and 0.5 or
        // wider.
        shadow.blur = std::max(ReadFloat(j, "blur", shadow.blur), 0.5f);
        shadow.spread = ReadFloat(j, "spread", 0);
        shadow.color = ReadColor(j, "color");
        return shadow;
    };
    layer._shadows = ReadOneOrMany<Shadow>(source, "shadow", readShadow);
    layer._innerShadows = ReadOneOrMany<Shadow>(source, "innerShadow", readShadow);
    if (const auto it = source.find("texture"); it != source.end()) {
        Texture texture;
        texture.amount = ReadFloat(*it, "amount", texture.amount);
        texture.scale = ReadPoint(*it, "scale", texture.scale);
        texture.noise = Noise(static_cast<std::uint32_t>(ReadInt(*it, "seed", 1)));
        layer._texture = texture;
    }
    layer._opacity = ReadFloat(source, "opacity", 1);
    // Paint divides by the feather, so it is held above zero.
    layer._feather = std::max(ReadFloat(source, "feather", 1), 0.25f);
    layer._clip = ReadBool(source, "clip", false);
    layer._blend = ReadBlend(source);
    return layer;
}

float Layer::Distance(Vec2 p) const {
    // Starts far outside, and the minimum over the shapes forms their union. FromJson makes sure
    // there is at least one.
    float d = 1e9f;
    for (const Shape& shape : _shapes) d = std::min(d, shape.Distance(p));
    // A negated distance swaps inside and outside, so the maximum cuts the shape away. A point 5
    // inside the union and 2 inside a cut gives max(-5, 2) = 2, which is outside.
    for (const Shape& shape : _minus) d = std::max(d, -shape.Distance(p));
    return d;
}

// Takes the direction in which the distance grows, from differences on both sides of the point.
// The result is scaled to length 1, so dividing by the step is not needed. Where the differences
// cancel out, it returns a zero vector instead of dividing by almost nothing.
Vec2 Layer::Normal(Vec2 p) const {
    constexpr float H = 0.75f;
    const Vec2 g{Distance(p + Vec2{H, 0}) - Distance(p - Vec2{H, 0}),
                 Distance(p + Vec2{0, H}) - Distance(p - Vec2{0, H})};
    const float len = g.Length();
    return len > 1e-6f ? g * (1 / len) : Vec2{0, 0};
}

// Needs a fill; Paint calls it only when one is set.
Rgba Layer::Shade(Vec2 p, float distance) const {
    Rgba color = _fill->At(p);
    if (_bevel) {
        const float depth = -distance;
        if (depth < _bevel->width) {
            // The strength falls from 1 at the outline to 0 at the bevel's width. With width 8 and
            // profile 1.6, a depth of 2 gives 0.75 to the power 1.6, about 0.63. Edge pixels just
            // outside have a negative depth, and the clamp holds them at 1.
            const float k = std::pow(Clamp01(1 - depth / _bevel->width), _bevel->profile);
            float facing = Normal(p).Dot(LIGHT);
            if (_bevel->inverted) facing = -facing;
            const float alpha = color.a;
            // Slopes facing the light mix towards the light colour and the others darken. A zero
            // normal gives a facing of 0, which lands in the dark branch and changes nothing.
            if (facing > 0) {
                color = Mix(color, _bevel->lightColor, Clamp01(k * facing * _bevel->light));
            } else {
                color = color.Scaled(1 - Clamp01(k * -facing * _bevel->dark));
            }
            color = color.Scaled(1 - k * _bevel->rim);
            // Alpha is put back because the bevel should alter colour, not transparency.
            color.a = alpha;
        }
    }
    if (_texture) {
        const float n = _texture->noise.Fbm(p.x / _texture->scale.x, p.y / _texture->scale.y, 2);
        const float alpha = color.a;
        // Noise of 0.5 leaves the colour as it is. An amount of 0.1 gives factors from 0.9 to 1.1.
        color = color.Scaled(1 + (n - 0.5f) * 2 * _texture->amount);
        color.a = alpha;
    }
    return color;
}

void Layer::Paint(Canvas& canvas) const {
    const int w = canvas.Width();
    const int h = canvas.Height();
    std::vector<float> distances(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            distances[static_cast<std::size_t>(y) * w + x] =
                Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        }
    }
    for (const Shadow& shadow : _shadows) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // The outline moves with the offset, so the distance table does not fit and the
                // distance is measured again. A positive spread lowers it, which widens the
                // shadow.
                const float d = Distance(p - shadow.offset) - shadow.spread;
                const float cover = 1 - SmoothStep(-shadow.blur, shadow.blur, d);
                canvas.Blend(x, y, shadow.color, cover * _opacity, BlendMode::Normal);
            }
        }
    }
    if (_fill) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = distances[static_cast<std::size_t>(y) * w + x];
                // Coverage is a ramp of width _feather centred on the outline. With feather 1 it
                // is 1 at distance -0.5, 0.5 on the outline and 0 at 0.5.
                float cover = Clamp01(0.5f - d / _feather);
                if (cover <= 0) continue;
                // Clipping scales by the alpha already on the canvas, which at this point includes
                // this layer's own outer shadows.
                if (_clip) cover *= canvas.At(x, y).a;
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                canvas.Blend(x, y, Shade(p, d), cover * _opacity, _blend);
            }
        }
    }
    for (const Shadow& shadow : _innerShadows) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Limits the shadow to the layer's own outline, with a ramp one pixel wide
                // whatever the feather is.
                float cover = Clamp01(0.5f - distances[static_cast<std::size_t>(y) * w + x]);
                if (cover <= 0) continue;
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Shadowed where the outline, moved by the offset, no longer covers.
                const float d = Distance(p - shadow.offset) + shadow.spread;
                cover *= SmoothStep(-shadow.blur, shadow.blur, d);
                if (_clip) cover *= canvas.At(x, y).a;
                canvas.Blend(x, y, shadow.color, cover * _opacity, BlendMode::Normal);
            }
        }
    }
    for (const Stroke& stroke : _strokes) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = distances[static_cast<std::size_t>(y) * w + x];
                // Measures from the stroke's middle line. With width 2 and offset 0, coverage is 1
                // up to distance 0.5 on either side and reaches 0 at 1.5.
                float cover = Clamp01(0.5f - (std::abs(d - stroke.offset) - stroke.width / 2));
                if (cover <= 0) continue;
                if (_clip) cover *= canvas.At(x, y).a;
                canvas.Blend(x, y, stroke.color, cover * _opacity, _blend);
            }
        }
    }
}

}  // namespace Tessaroo::Art
