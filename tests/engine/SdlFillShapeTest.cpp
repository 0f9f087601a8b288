// How partly filled images are cut into triangles, and how sprites keep their aspect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/FillShape.h"
#include "engine/backend/sdl/SpriteFit.h"

namespace {

using engine::FillMethod;
using engine::Vec2;

// Twice the signed area of the triangle o, a, b: positive when the three turn counter-clockwise
// with y up, negative when clockwise, zero when they are in line. Area needs only its size, Covers
// only its sign.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Takes the list three points to a triangle. Absolute values make the winding irrelevant, but
// triangles that overlap are counted twice, so a cut that covers some part double shows up as too
// large a sum.
float Area(const std::vector<Vec2>& t) {
    float area = 0;
    // Adding 2 to i, not taking 2 from the size, keeps an empty list from wrapping round to a huge
    // unsigned number.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::fabs(Cross(t[i], t[i + 1], t[i + 2])) / 2;
    return area;
}

// A point is inside a triangle when no two edges see it on opposite sides, whichever way the
// triangle winds.
bool Covers(const std::vector<Vec2>& t, Vec2 p) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const float d1 = Cross(t[i], t[i + 1], p), d2 = Cross(t[i + 1], t[i + 2], p),
                    d3 = Cross(t[i + 2], t[i], p);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // Zero counts as neither sign, so a point exactly on an edge is covered. Points meant to
        // be outside must therefore stay clear of the cut.
        if (!(negative && positive)) return true;
    }
    return false;
}

// Starts from a fresh list, so sizes and areas measured on the result belong to this one call.
std::vector<Vec2> Fill(float amount, FillMethod method, int origin, bool clockwise = true) {
    std::vector<Vec2> out;
    engine::AppendFillTriangles(amount, method, origin, clockwise, out);
    return out;
}

// One cut, with points of the unit square (y up) that it must and must not cover. The meaning of
// origin depends on the method: 0 and 1 are left and right for Horizontal, bottom and top for
// Vertical, while 0 to 3 are bottom, right, top and left for Radial360.
struct FillCase {
    const char* name;
    float amount;
    FillMethod method;
    int origin;
    bool clockwise;
    std::vector<Vec2> inside;
    std::vector<Vec2> outside;
};

TEST(SdlFillShape, CutsFromTheOriginByAmount) {
    // Each linear case has a pair of points 0.01 to either side of its cut: 0.3 from the right
    // cuts at x = 0.7, so 0.71 is covered and 0.69 is not.
    const std::vector<FillCase> cases = {
        {"horizontal from the left",
         0.3f,
         FillMethod::Horizontal,
         0,
         true,
         {{0.05f, 0.5f}, {0.29f, 0.9f}},
         {{0.31f, 0.5f}, {0.9f, 0.1f}}},
        {"horizontal from the right",
         0.3f,
         FillMethod::Horizontal,
         1,
         true,
         {{0.95f, 0.5f}, {0.71f, 0.1f}},
         {{0.69f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom",
         0.25f,
         FillMethod::Vertical,
         0,
         true,
         {{0.5f, 0.05f}, {0.9f, 0.24f}},
         {{0.5f, 0.26f}, {0.5f, 0.9f}}},
        {"vertical from the top",
         0.25f,
         FillMethod::Vertical,
         1,
         true,
         {{0.5f, 0.95f}, {0.1f, 0.76f}},
         {{0.5f, 0.74f}, {0.5f, 0.1f}}},
        // A clock hand from six o'clock turning clockwise sweeps the lower-left first.
        {"radial from the bottom, clockwise",
         0.25f,
         FillMethod::Radial360,
         0,
         true,
         {{0.3f, 0.1f}, {0.1f, 0.3f}},
         {{0.7f, 0.1f}, {0.3f, 0.9f}}},
        {"radial from the bottom, counter-clockwise",
         0.25f,
         FillMethod::Radial360,
         0,
         false,
         {{0.7f, 0.1f}, {0.9f, 0.3f}},
         {{0.3f, 0.1f}, {0.9f, 0.7f}}},
        {"radial from the right, clockwise",
         0.25f,
         FillMethod::Radial360,
         1,
         true,
         {{0.9f, 0.3f}, {0.7f, 0.1f}},
         {{0.9f, 0.7f}, {0.3f, 0.1f}}},
        {"radial from the top, clockwise",
         0.5f,
         FillMethod::Radial360,
         2,
         true,
         {{0.9f, 0.9f}, {0.9f, 0.1f}},
         {{0.1f, 0.9f}, {0.1f, 0.1f}}},
        {"radial from the left, clockwise",
         0.75f,
         FillMethod::Radial360,
         3,
         true,
         {{0.1f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.1f}},
         {{0.1f, 0.1f}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = Fill(c.amount, c.method, c.origin, c.clockwise);
        for (Vec2 p : c.inside) EXPECT_TRUE(Covers(t, p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(Covers(t, p)) << p.x << ", " << p.y;
    }
}

// Area says how much is covered, not where, which the cases above settle. A radial area equals its
// amount only at whole eighths; between them it follows the tangent, so 0.3 covers about 0.2906.
TEST(SdlFillShape, LinearFillsCoverTheirShareAndRadialOnesEveryEighth) {
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical}) {
        for (float amount : {0.1f, 0.5f, 0.77f})
            EXPECT_NEAR(Area(Fill(amount, method, 0)), amount, 1e-5f);
    }
    // From an edge's middle to the next corner is an eighth of the turn and of the square.
    for (int origin = 0; origin < 4; ++origin) {
        // Zero and eight eighths are left out because the next test holds them to stricter rules.
        for (int eighths = 1; eighths <= 7; ++eighths) {
            for (bool clockwise : {true, false}) {
                // Eighths are exact in a float. Each one adds a triangle with two sides of 0.5 at
                // a right angle, an area of 0.125, so three must give 0.375.
                const float amount = eighths / 8.0f;
                EXPECT_NEAR(Area(Fill(amount, FillMethod::Radial360, origin, clockwise)), amount,
                            1e-5f)
                    << "origin " << origin << ", " << eighths << "/8";
            }
        }
    }
    // Off the eighths the cut still follows the edge: 18 degrees past the left edge's middle.
    EXPECT_NEAR(Area(Fill(0.3f, FillMethod::Radial360, 0)),
                0.25f + 0.5f * 0.5f * std::tan(0.05f * 2 * 3.14159265f) / 2, 1e-4f);
}

TEST(SdlFillShape, NothingAtZeroAndTheWholeRectangleWhenFull) {
    for (FillMethod method :
         {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        // Asks for no points at all: collapsed triangles would have no area either, but would fail
        // here.
        EXPECT_TRUE(Fill(0, method, 0).empty());
        EXPECT_TRUE(Fill(-0.5f, method, 1).empty());
        // The linear cases above use only origins 0 and 1. A full amount must give the whole
        // square even with 2.
        const auto full = Fill(1, method, 2);
        EXPECT_NEAR(Area(full), 1, 1e-6f);
        EXPECT_EQ(full.size(), 6u);  // two triangles, not a fan
    }
}

TEST(SdlSpriteFit, KeepsTheSpriteAspectCentredInTheRectangle) {
    // A 200 x 100 rectangle at (10, 20) showing a square sprite: 100 x 100, centred.
    const engine::Affine2 wide{200, 0, 0, 100, 10, 20};
    const engine::Affine2 fitted = engine::FitToAspect(wide, 64, 64);
    // The 100 units of width left over are split evenly, so the left edge moves from 10 to 60 and
    // the right edge ends at 160.
    EXPECT_EQ(fitted.Apply({0, 0}), (Vec2{60, 20}));
    EXPECT_EQ(fitted.Apply({1, 1}), (Vec2{160, 120}));
    // A tall sprite in a square: narrower, full height.
    const engine::Affine2 square{100, 0, 0, 100, 0, 0};
    const engine::Affine2 tall = engine::FitToAspect(square, 50, 100);
    // At full height the sprite is 50 wide, which leaves 25 on either side.
    EXPECT_EQ(tall.Apply({0, 0}), (Vec2{25, 0}));
    EXPECT_EQ(tall.Apply({1, 1}), (Vec2{75, 100}));
    // Rotation is kept: the fitted box's axes stay parallel to the rectangle's.
    const engine::Affine2 turned{0, 200, -100, 0, 0, 0};  // 90 degrees
    const engine::Affine2 t = engine::FitToAspect(turned, 1, 1);
    // The sides are 200 and 100 long and the sprite is square, so the longer one shrinks to 100
    // and the shorter one stays.
    EXPECT_NEAR(std::hypot(t.a, t.b), 100, 1e-4f);
    EXPECT_NEAR(std::hypot(t.c, t.d), 100, 1e-4f);
    // The middle of the unit square must land where it did before, so the box shrinks about its
    // centre and not towards a corner.
    EXPECT_NEAR(t.Apply({0.5f, 0.5f}).x, turned.Apply({0.5f, 0.5f}).x, 1e-4f);
    EXPECT_NEAR(t.Apply({0.5f, 0.5f}).y, turned.Apply({0.5f, 0.5f}).y, 1e-4f);
    // Nothing to fit to: unchanged.
    EXPECT_EQ(engine::FitToAspect(wide, 0, 10).tx, wide.tx);
    // A rectangle without width has no aspect to compare. Dividing by that width could give NaN,
    // which equals nothing and would fail here.
    EXPECT_EQ(engine::FitToAspect(engine::Affine2{0, 0, 0, 100, 5, 5}, 10, 10).a, 0);
}

}  // namespace
