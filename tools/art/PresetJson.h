#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Vec2.h"

namespace Tessaroo::Art {

// Shape builders for the kind presets, which expand into ordinary layers.
inline nlohmann::json RectShape(float x, float y, float w, float h, float r) {
    return {{"type", "rect"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"r", r}};
}

inline nlohmann::json CircleShape(Vec2 c, float r) {
    return {{"type", "circle"}, {"center", {c.x, c.y}}, {"r", r}};
}

inline nlohmann::json PolygonShape(const std::vector<Vec2>& points, float round = 0) {
    nlohmann::json list = nlohmann::json::array();
    for (Vec2 p : points) list.push_back({p.x, p.y});
    return {{"type", "polygon"}, {"points", list}, {"round", round}};
}

inline nlohmann::json LineShape(const std::vector<Vec2>& points, float width) {
    nlohmann::json list = nlohmann::json::array();
    for (Vec2 p : points) list.push_back({p.x, p.y});
    return {{"type", "line"}, {"points", list}, {"width", width}};
}

inline nlohmann::json StarShape(Vec2 c, float r, float inner, int points, float rotate = 0) {
    return {{"type", "star"},   {"center", {c.x, c.y}}, {"r", r},      {"inner", inner},
            {"points", points}, {"rotate", rotate},     {"round", 1.5}};
}

// A wood fill placed over the area it paints, unless the source places it.
inline nlohmann::json WoodFill(const nlohmann::json& wood, Vec2 origin, float extent,
                               float length) {
    nlohmann::json fill = {
        {"type", "wood"}, {"origin", {origin.x, origin.y}}, {"extent", extent}, {"length", length}};
    fill.merge_patch(wood);
    return fill;
}

// The value at `key` of `object`, or `fallback`; for preset parameters.
inline nlohmann::json Param(const nlohmann::json& object, const std::string& key,
                            const nlohmann::json& fallback) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : *it;
}

}  // namespace Tessaroo::Art
