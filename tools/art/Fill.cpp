/*
 * Builds a fill from JSON and gives its colour at any point. FromJson picks the fill type and
 * reads just the fields of that type; At then switches on that type. Linear, radial and noise
 * fills each reduce the point to one number t and share Gradient, which looks t up in the sorted
 * stops. Wood grain and noise are held by shared pointers to const objects, so copies of a fill
 * share them.
 */
#include "Fill.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ArtError.h"
#include "JsonRead.h"

namespace Tessaroo::Art {

namespace {

// At least two stops are required, so Gradient can take the first and last stop without testing
// for an empty list.
std::vector<std::pair<float, Rgba>> ReadStops(const nlohmann::json& source) {
    const auto it = source.find("stops");
    if (it == source.end() || !it->is_array() || it->size() < 2) {
        throw ArtError("a gradient needs \"stops\": [[t, \"#colour\"], ...] with two or more");
    }
    std::vector<std::pair<float, Rgba>> stops;
    for (const nlohmann::json& stop : *it) {
        if (!stop.is_array() || stop.size() != 2 || !stop[0].is_number() || !stop[1].is_string()) {
            throw ArtError("a gradient stop must be [t, \"#colour\"]");
        }
        stops.emplace_back(stop[0].get<float>(), Rgba::Parse(stop[1].get<std::string>()));
    }
    // Gradient needs ascending positions. The stable sort keeps stops at equal positions in their
    // written order, which decides the colour on each side of a hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return stops;
}

}  // namespace

Fill Fill::FromJson(const nlohmann::json& source) {
    Fill fill;
    if (source.is_string()) {
        fill._color = Rgba::Parse(source.get<std::string>());
        return fill;
    }
    if (!source.is_object()) throw ArtError("\"fill\" must be a colour or an object");
    // A missing "type" reads as an empty text and ends in the unknown type error below.
    const std::string type = ReadString(source, "type", "");
    if (type == "linear") {
        fill._type = Type::Linear;
        fill._from = ReadPoint(source, "from", {0, 0});
        fill._to = ReadPoint(source, "to", {0, 1});
        fill._stops = ReadStops(source);
    } else if (type == "radial") {
        fill._type = Type::Radial;
        fill._from = ReadPoint(source, "center", {0, 0});
        fill._radius = ReadFloat(source, "r");
        fill._stops = ReadStops(source);
    } else if (type == "wood") {
        fill._type = Type::Wood;
        fill._wood = std::make_shared<WoodGrain>(WoodGrain::FromJson(source));
    } else if (type == "noise") {
        fill._type = Type::Noise;
        fill._stops = ReadStops(source);
        fill._scale = ReadPoint(source, "scale", {8, 8});
        fill._octaves = ReadInt(source, "octaves", 3);
        fill._noise =
            std::make_shared<Noise>(static_cast<std::uint32_t>(ReadInt(source, "seed", 1)));
    } else {
        throw ArtError("unknown fill type \"" + type + "\"");
    }
    return fill;
}

// Values outside the stops take the nearest end colour. Two stops at one position make a hard
// edge: with A at 0, B at 0.5, C at 0.5 and D at 1, t = 0.5 gives B, while t = 0.75 gives the
// colour halfway from C to D.
Rgba Fill::Gradient(float t) const {
    if (t <= _stops.front().first) return _stops.front().second;
    for (std::size_t i = 1; i < _stops.size(); ++i) {
        if (t <= _stops[i].first) {
            const float span = _stops[i].first - _stops[i - 1].first;
            const float k = span > 0 ? (t - _stops[i - 1].first) / span : 1.0f;
            return Mix(_stops[i - 1].second, _stops[i].second, k);
        }
    }
    return _stops.back().second;
}

Rgba Fill::At(Vec2 p) const {
    switch (_type) {
        case Type::Solid:
            return _color;
        case Type::Linear: {
            const Vec2 axis = _to - _from;
            const float len2 = axis.Dot(axis);
            // Projects the point onto the axis, so t is 0 at "from" and 1 at "to". From (0, 0) to
            // (0, 100), the point (30, 25) gives 2500 / 10000 = 0.25. When both ends coincide, t
            // is 0 and the division is skipped.
            return Gradient(len2 > 0 ? (p - _from).Dot(axis) / len2 : 0.0f);
        }
        case Type::Radial:
            return Gradient((p - _from).Length() / _radius);
        case Type::Wood:
            return _wood->At(p);
        case Type::Noise:
            return Gradient(_noise->Fbm(p.x / _scale.x, p.y / _scale.y, _octaves));
    }
    return _color;
}

}  // namespace Tessaroo::Art
