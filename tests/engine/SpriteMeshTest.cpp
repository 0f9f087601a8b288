// Cutting a sprite's triangles for SDL's software renderer: large ones are
// halved until they fit its integer range, small ones pass as they are, and
// the pieces cover the same rectangle with the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/FillShape.h"
#include "engine/backend/sdl/SpriteMesh.h"

namespace {

using engine::Affine2;
using engine::MeshVertex;

std::vector<MeshVertex> WholeQuad() {
    std::vector<engine::Vec2> unit;
    engine::AppendFillTriangles(1, engine::FillMethod::Horizontal, 0, true, unit);
    std::vector<MeshVertex> mesh;
    for (const auto& u : unit) mesh.push_back(engine::PlainVertex(u));
    return mesh;
}

double Area(const Affine2& t, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const auto p = t.Apply(a.unit), q = t.Apply(b.unit), r = t.Apply(c.unit);
    return std::fabs(double(q.x - p.x) * (r.y - p.y) - double(q.y - p.y) * (r.x - p.x)) / 2;
}

struct Case {
    float side;  // pixels on screen
    int texels;
    int splits;
};

class SpriteMeshTest : public testing::TestWithParam<Case> {};

TEST_P(SpriteMeshTest, LargeTrianglesAreHalvedUntilTheyFitAndCoverTheSamePicture) {
    const Case c = GetParam();
    const Affine2 t{c.side, 0, 0, c.side, 12.5f, 40};
    std::vector<MeshVertex> mesh = WholeQuad(), scratch;
    EXPECT_EQ(engine::SoftwareFillSplits(mesh, t, c.texels), c.splits);
    engine::SplitForSoftwareFill(mesh, t, c.texels, scratch);
    ASSERT_EQ(mesh.size(), 6u << (2 * c.splits));
    double covered = 0;
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        const double area = Area(t, mesh[i], mesh[i + 1], mesh[i + 2]);
        covered += area;
        // The renderer's own product: twice the area in half pixels, times a texel coordinate.
        EXPECT_LT(2 * area * 4 * c.texels, 2147483648.0) << "triangle " << i / 3;
    }
    EXPECT_NEAR(covered, double(c.side) * c.side, 1e-3 * c.side * c.side);
    // Every corner still shows the point of the picture under it.
    for (const MeshVertex& v : mesh) {
        EXPECT_FLOAT_EQ(v.texture.x, v.unit.x);
        EXPECT_FLOAT_EQ(v.texture.y, 1 - v.unit.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpriteMeshTest,
                         testing::Values(Case{400, 704, 0},   // the board at a phone's size
                                         Case{950, 704, 1},   // the board at 1080 x 1920
                                         Case{1920, 640, 2},  // a background on a large screen
                                         Case{8000, 2048, 5}));

// Nine cells over the unit rectangle, each reading its part of the picture;
// a border of no width leaves its cells out.
TEST(SpriteMeshSliced, NineCellsEachReadTheirPartOfThePicture) {
    std::vector<MeshVertex> mesh;
    engine::AppendSliced({0.1f, 0.2f, 0.1f, 0.2f}, {0.25f, 0.25f, 0.25f, 0.25f}, mesh);
    ASSERT_EQ(mesh.size(), 9u * 6);
    double area = 0;
    const Affine2 unit;
    for (std::size_t i = 0; i < mesh.size(); i += 3)
        area += Area(unit, mesh[i], mesh[i + 1], mesh[i + 2]);
    EXPECT_NEAR(area, 1, 1e-6);
    // A cell corner inside the rectangle sits on a border and reads the picture's border.
    const auto textureAt = [](float unitShare, float picture) {
        if (unitShare <= 0 || unitShare >= 1) return unitShare;
        return unitShare < 0.5f ? picture : 1 - picture;
    };
    for (const MeshVertex& v : mesh) {
        EXPECT_FLOAT_EQ(v.texture.x, textureAt(v.unit.x, 0.25f));
        EXPECT_FLOAT_EQ(1 - v.texture.y, textureAt(v.unit.y, 0.25f));
    }
    mesh.clear();
    engine::AppendSliced({0.1f, 0, 0.1f, 0}, {0.25f, 0, 0.25f, 0}, mesh);
    EXPECT_EQ(mesh.size(), 3u * 6) << "a border only left and right: three cells";
}

}  // namespace
