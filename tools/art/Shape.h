#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "Vec2.h"

namespace Tessaroo::Art {

// One outline as a signed distance in pixels: negative inside, positive
// outside. Distances give antialiasing, bevels and soft shadows for free.
class Shape {
public:
    // {"type": "rect" | "circle" | "ellipse" | "ring" | "arc" | "polygon" |
    //  "star" | "line", ...} (an arc may end in an "arrow" head) with an optional "rotate"
    //  (degrees, about
    // "pivot" or the shape's centre), "offset" and "repeat" {cols, rows, dx, dy}.
    static Shape FromJson(const nlohmann::json& source);

    float Distance(Vec2 p) const;

private:
    enum class Type { Rect, Ellipse, Ring, Arc, Polygon, Line };

    float LocalDistance(Vec2 p) const;
    float PolygonDistance(Vec2 p) const;
    float LineDistance(Vec2 p) const;
    float ArcDistance(Vec2 p) const;

    Type _type = Type::Rect;
    Vec2 _center;
    Vec2 _half;  // rect half size or ellipse radii
    float _radius = 0;
    float _width = 0;
    float _from = 0;  // arc start, radians
    float _sweep = 0;
    std::vector<Vec2> _points;
    float _rotate = 0;
    Vec2 _pivot;
    Vec2 _offset;
    int _cols = 1;
    int _rows = 1;
    Vec2 _step;
};

}  // namespace Tessaroo::Art
