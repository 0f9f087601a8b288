/*
 * Turns a JSON outline into a signed distance that can be asked for at any point. FromJson checks
 * the source once and fills one shared set of fields whose use depends on the type, so _radius is
 * a corner rounding for a polygon but the middle of the band for a ring. Distance carries the
 * point back through offset, rotation and repeat into the shape's own space, where LocalDistance
 * picks the formula for the type. Asking changes no state, so points can be measured in any order.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "ArtError.h"
#include "JsonRead.h"

namespace Tessaroo::Art {

namespace {

constexpr float DEGREES = std::numbers::pi_v<float> / 180.0f;

float PointDistance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// Two points are enough for a line; FromJson asks for a third itself when the shape is a polygon.
std::vector<Vec2> ReadPoints(const nlohmann::json& source) {
    const auto it = source.find("points");
    if (it == source.end() || !it->is_array() || it->size() < 2) {
        throw ArtError("\"points\" must list at least two [x, y] pairs");
    }
    std::vector<Vec2> points;
    for (const nlohmann::json& point : *it) points.push_back(ReadPoint(point, "a point"));
    return points;
}

// Here "points" is the number of tips, while for polygons and lines it is the list of corners.
std::vector<Vec2> StarPoints(const nlohmann::json& source, Vec2 center) {
    const int tips = ReadInt(source, "points", 5);
    if (tips < 2) throw ArtError("a star needs at least 2 points");
    const float outer = ReadFloat(source, "r");
    const float inner = outer * ReadFloat(source, "inner", 0.45f);
    // The first tip points straight up.
    const float start = -std::numbers::pi_v<float> / 2;
    std::vector<Vec2> points;
    for (int i = 0; i < tips * 2; ++i) {
        // Tips and notches alternate at equal angles: 5 tips give 10 corners 36 degrees apart, the
        // tip at -90 and the next notch at -54.
        const float angle = start + std::numbers::pi_v<float> * static_cast<float>(i) / tips;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({center.x + r * std::cos(angle), center.y + r * std::sin(angle)});
    }
    return points;
}

}  // namespace

Shape Shape::FromJson(const nlohmann::json& source) {
    Shape shape;
    const std::string type = ReadString(source, "type", "");
    if (type == "rect") {
        const float w = ReadFloat(source, "w");
        const float h = ReadFloat(source, "h");
        shape._type = Type::Rect;
        shape._half = {w / 2, h / 2};
        shape._center = {ReadFloat(source, "x") + w / 2, ReadFloat(source, "y") + h / 2};
        // The rounding stays within w and h and is capped at half the shorter side: a 40 by 10
        // rect with r 8 gets radius 5, which makes its ends half circles.
        shape._radius = std::min(ReadFloat(source, "r", 0), std::min(w, h) / 2);
    } else if (type == "circle" || type == "ring" || type == "arc") {
        shape._center = ReadPoint(source, "center", {0, 0});
        shape._radius = ReadFloat(source, "r");
        shape._type = type == "circle" ? Type::Ellipse : type == "ring" ? Type::Ring : Type::Arc;
        // Equal radii send a circle down the exact branch of the ellipse formula.
        shape._half = {shape._radius, shape._radius};
        if (type != "circle") shape._width = ReadFloat(source, "width");
        if (type == "arc") {
            shape._from = ReadFloat(source, "from") * DEGREES;
            // Taking the difference before any wrapping lets an arc run past 360: from 300 to 420
            // is a sweep of 120 degrees.
            shape._sweep = (ReadFloat(source, "to") - ReadFloat(source, "from")) * DEGREES;
            if (shape._sweep <= 0) throw ArtError("an arc needs \"to\" above \"from\"");
            // An arrowhead at the "to" end, pointing the way the arc runs.
            if (const float head = ReadFloat(source, "arrow", 0); head > 0) {
                const float end = shape._from + shape._sweep;
                const Vec2 normal{std::cos(end), std::sin(end)};
                const Vec2 tangent{-normal.y, normal.x};
                // The head starts a little before the arc's end so that its base overlaps the
                // stroke. With a head of 8, the base lies 2 px back, the tip 6 px past the end and
                // the corners 6 px to either side.
                const Vec2 at = shape._center + normal * shape._radius - tangent * (head * 0.25f);
                shape._points = {at + tangent * head, at + normal * (head * 0.75f),
                                 at - normal * (head * 0.75f)};
            }
        }
    } else if (type == "ellipse") {
        shape._type = Type::Ellipse;
        shape._center = ReadPoint(source, "center", {0, 0});
        shape._half = {ReadFloat(source, "rx"), ReadFloat(source, "ry")};
    } else if (type == "polygon" || type == "star") {
        shape._type = Type::Polygon;
        if (type == "star") {
            shape._center = ReadPoint(source, "center", {0, 0});
            shape._points = StarPoints(source, shape._center);
        } else {
            shape._points = ReadPoints(source);
            if (shape._points.size() < 3) throw ArtError("a polygon needs at least 3 points");
            Vec2 sum;
            for (Vec2 p : shape._points) sum = sum + p;
            // The mean of the corners serves only as the default pivot; the distance itself
            // doesn't use it.
            shape._center = sum * (1.0f / static_cast<float>(shape._points.size()));
        }
        // Unlike a rect's "r", this grows the outline outwards by that many pixels, because
        // LocalDistance subtracts it from the plain polygon distance.
        shape._radius = ReadFloat(source, "round", 0);
    } else if (type == "line") {
        shape._type = Type::Line;
        shape._points = ReadPoints(source);
        shape._width = ReadFloat(source, "width");
        shape._center = shape._points.front();
    } else {
        throw ArtError("unknown shape type \"" + type + "\"");
    }
    shape._rotate = ReadFloat(source, "rotate", 0) * DEGREES;
    // Must follow the branches above, since _center is the default pivot.
    shape._pivot = ReadPoint(source, "pivot", shape._center);
    shape._offset = ReadPoint(source, "offset", {0, 0});
    if (const auto it = source.find("repeat"); it != source.end()) {
        shape._cols = ReadInt(*it, "cols", 1);
        shape._rows = ReadInt(*it, "rows", 1);
        shape._step = {ReadFloat(*it, "dx", 0), ReadFloat(*it, "dy", 0)};
        if (shape._cols < 1 || shape._rows < 1) throw ArtError("\"repeat\" needs cols, rows >= 1");
    }
    return shape;
}

float Shape::Distance(Vec2 p) const {
    // The steps undo the placement in reverse, so the shape is repeated first, then the whole grid
    // is turned about the pivot, then moved. None of them stretches space, so the result stays in
    // pixels.
    p = p - _offset;
    if (_rotate != 0) p = _pivot + (p - _pivot).Rotated(-_rotate);
    if (_cols == 1 && _rows == 1) return LocalDistance(p);
    // Copies never overlap their neighbours' cells, so the nearest copy and
    // its direct neighbours decide the distance.
    const int nearCol = _step.x != 0 ? static_cast<int>(std::lround(p.x / _step.x)) : 0;
    const int nearRow = _step.y != 0 ? static_cast<int>(std::lround(p.y / _step.y)) : 0;
    float best = 1e9f;
    for (int row = nearRow - 1; row <= nearRow + 1; ++row) {
        for (int col = nearCol - 1; col <= nearCol + 1; ++col) {
            // Beyond the grid the candidates collapse onto the edge copy. Measuring one copy
            // several times doesn't change the minimum.
            const int c = std::clamp(col, 0, _cols - 1);
            const int r = std::clamp(row, 0, _rows - 1);
            const Vec2 shift{_step.x * static_cast<float>(c), _step.y * static_cast<float>(r)};
            best = std::min(best, LocalDistance(p - shift));
        }
    }
    return best;
}

float Shape::LocalDistance(Vec2 p) const {
    switch (_type) {
        case Type::Rect: {
            // The rect is shrunk by the radius, measured, then grown back by it. For half size 20
            // by 10 and radius 4, a point 25 px right of the centre gives qx 9 and qy -6, so the
            // distance is 9 - 4 = 5.
            const float qx = std::abs(p.x - _center.x) - _half.x + _radius;
            const float qy = std::abs(p.y - _center.y) - _half.y + _radius;
            const Vec2 outside{std::max(qx, 0.0f), std::max(qy, 0.0f)};
            return outside.Length() + std::min(std::max(qx, qy), 0.0f) - _radius;
        }
        case Type::Ellipse: {
            const Vec2 q = p - _center;
            if (_half.x == _half.y) return q.Length() - _half.x;
            const Vec2 scaled{q.x / _half.x, q.y / _half.y};
            const Vec2 scaled2{q.x / (_half.x * _half.x), q.y / (_half.y * _half.y)};
            const float k0 = scaled.Length();
            const float k1 = scaled2.Length();
            // An estimate that is exactly zero on the outline and has the right sign elsewhere.
            // Radii 20 and 10 with a point 30 px along x give k0 1.5 and k1 0.075, hence 10. At
            // the centre k1 is 0, so the smaller radius answers instead.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(_half.x, _half.y);
        }
        case Type::Ring:
            return std::abs((p - _center).Length() - _radius) - _width / 2;
        case Type::Arc:
            return ArcDistance(p);
        case Type::Polygon:
            return PolygonDistance(p) - _radius;
        case Type::Line:
            return LineDistance(p);
    }
    return 1e9f;
}

// Compares squared distances and takes a single root at the end. Corners may be listed in either
// turning direction.
float Shape::PolygonDistance(Vec2 p) const {
    const std::size_t n = _points.size();
    float best = (p - _points[0]).Dot(p - _points[0]);
    float sign = 1;
    // j trails i by one and starts at the last corner, which closes the outline.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = _points[j] - _points[i];
        const Vec2 w = p - _points[i];
        const float t = std::clamp(w.Dot(e) / e.Dot(e), 0.0f, 1.0f);
        const Vec2 b = w - e * t;
        best = std::min(best, b.Dot(b));
        // Crossing parity of a ray to the right decides inside or out.
        const bool above = p.y >= _points[i].y;
        // One comparison includes the corner's height and the other doesn't, so a corner shared by
        // two edges isn't counted twice.
        const bool below = p.y < _points[j].y;
        const bool left = e.x * w.y > e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(best);
}

// The nearest point on any segment decides, which makes ends and joints round.
float Shape::LineDistance(Vec2 p) const {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < _points.size(); ++i) {
        const Vec2 e = _points[i + 1] - _points[i];
        const Vec2 w = p - _points[i];
        const float len2 = e.Dot(e);
        // A repeated point has no direction to project on, so the distance to the point itself is
        // used.
        const float t = len2 > 0 ? std::clamp(w.Dot(e) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, (w - e * t).Length());
    }
    return best - _width / 2;
}

float Shape::ArcDistance(Vec2 p) const {
    const Vec2 q = p - _center;
    const float twoPi = 2 * std::numbers::pi_v<float>;
    float angle = std::atan2(q.y, q.x) - _from;
    // Wraps the angle into one turn counted from the arc's start: a point at 20 degrees on an arc
    // from 300 gives -280, which becomes 80.
    angle -= twoPi * std::floor(angle / twoPi);
    // Asks PolygonDistance directly, since _radius is the arc's own radius here and not a rounding
    // to subtract.
    const float head = _points.empty() ? 1e9f : PolygonDistance(p);
    if (angle <= _sweep) return std::min(head, std::abs(q.Length() - _radius) - _width / 2);
    // Outside the sweep the nearer end point counts, which gives the stroke round caps.
    const Vec2 start = _center + Vec2{std::cos(_from), std::sin(_from)} * _radius;
    const Vec2 end = _center + Vec2{std::cos(_from + _sweep), std::sin(_from + _sweep)} * _radius;
    return std::min(head, std::min(PointDistance(p, start), PointDistance(p, end)) - _width / 2);
}

}  // namespace Tessaroo::Art
