#include "engine/backend/sdl/FillShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

void AppendRect(float x0, float y0, float x1, float y1, std::vector<Vec2>& out) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the square.
Vec2 EdgePoint(double angle) {
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double reach = 0.5 / std::max(std::fabs(dx), std::fabs(dy));
    return {static_cast<float>(0.5 + dx * reach), static_cast<float>(0.5 + dy * reach)};
}

void AppendRadial(float amount, int origin, bool clockwise, std::vector<Vec2>& out) {
    constexpr double PI = std::numbers::pi;
    constexpr double QUARTER = PI / 2;
    // Origins 0..3 point down, right, up, left.
    static constexpr double START_ANGLES[] = {-QUARTER, 0, QUARTER, PI};
    const double start = START_ANGLES[origin & 3];
    const double sweep = amount * 2 * PI * (clockwise ? -1 : 1);
    const double end = start + sweep;
    const Vec2 centre{0.5f, 0.5f};
    // Between two cuts at consecutive corners the square's edge is straight,
    // so one triangle per stretch covers it exactly.
    double from = start;
    const double step = clockwise ? -QUARTER : QUARTER;
    // The first corner past the start in the sweep's direction; corners sit
    // at odd eighths of a turn and starts at whole quarters, so none is skipped.
    double corner =
        (std::floor((start - PI / 4) / QUARTER) + (clockwise ? 0 : 1)) * QUARTER + PI / 4;
    while (clockwise ? corner > end : corner < end) {
        out.insert(out.end(), {centre, EdgePoint(from), EdgePoint(corner)});
        from = corner;
        corner += step;
    }
    out.insert(out.end(), {centre, EdgePoint(from), EdgePoint(end)});
}

}  // namespace

void AppendFillTriangles(float amount, FillMethod method, int origin, bool clockwise,
                         std::vector<Vec2>& out) {
    if (!(amount > 0)) return;
    if (amount >= 1) {
        AppendRect(0, 0, 1, 1, out);
        return;
    }
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) {
                AppendRect(1 - amount, 0, 1, 1, out);
            } else {
                AppendRect(0, 0, amount, 1, out);
            }
            return;
        case FillMethod::Vertical:
            if (origin == 1) {
                AppendRect(0, 1 - amount, 1, 1, out);
            } else {
                AppendRect(0, 0, 1, amount, out);
            }
            return;
        case FillMethod::Radial360:
            AppendRadial(amount, origin, clockwise, out);
            return;
    }
}

}  // namespace engine
