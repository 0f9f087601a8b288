#include "engine/backend/sdl/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Half the integer range: the renderer truncates corners to whole pixels and
// counts in half pixels, and a sliver of margin costs nothing.
constexpr double SOFTWARE_FILL_LIMIT = 1 << 30;
constexpr double HALF_PIXELS_SQUARED = 4;  // its areas are in half-pixel units
constexpr int MOST_SPLITS = 6;             // 4096 pieces a triangle: far past any screen

MeshVertex Middle(const MeshVertex& p, const MeshVertex& q) {
    return {{(p.unit.x + q.unit.x) / 2, (p.unit.y + q.unit.y) / 2},
            {(p.texture.x + q.texture.x) / 2, (p.texture.y + q.texture.y) / 2}};
}

// Twice the triangle's area on screen, in pixels.
double ScreenArea(const Affine2& t, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const Vec2 p = t.Apply(a.unit), q = t.Apply(b.unit), r = t.Apply(c.unit);
    return std::fabs(static_cast<double>(q.x - p.x) * (r.y - p.y) -
                     static_cast<double>(q.y - p.y) * (r.x - p.x));
}

}  // namespace

MeshVertex PlainVertex(Vec2 unit) {
    return {unit, {unit.x, 1 - unit.y}};
}

void AppendSliced(const SliceBorder& shares, const SliceBorder& texture,
                  std::vector<MeshVertex>& out) {
    // Unit x and y, and where the picture is read there (its y counts from the top).
    const float xs[] = {0, shares.left, 1 - shares.right, 1};
    const float ys[] = {0, shares.bottom, 1 - shares.top, 1};
    const float us[] = {0, texture.left, 1 - texture.right, 1};
    const float vs[] = {1, 1 - texture.bottom, texture.top, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!(xs[col + 1] > xs[col]) || !(ys[row + 1] > ys[row])) continue;
            const MeshVertex lowLeft{{xs[col], ys[row]}, {us[col], vs[row]}};
            const MeshVertex lowRight{{xs[col + 1], ys[row]}, {us[col + 1], vs[row]}};
            const MeshVertex highRight{{xs[col + 1], ys[row + 1]}, {us[col + 1], vs[row + 1]}};
            const MeshVertex highLeft{{xs[col], ys[row + 1]}, {us[col], vs[row + 1]}};
            out.insert(out.end(), {lowLeft, lowRight, highRight, lowLeft, highRight, highLeft});
        }
    }
}

int SoftwareFillSplits(const std::vector<MeshVertex>& mesh, const Affine2& unitToScreen,
                       int texels) {
    double largest = 0;
    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        largest = std::max(largest, ScreenArea(unitToScreen, mesh[i], mesh[i + 1], mesh[i + 2]));
    }
    double product = largest * HALF_PIXELS_SQUARED * std::max(1, texels);
    int splits = 0;
    // Each halving of the edges quarters the area.
    for (; product >= SOFTWARE_FILL_LIMIT && splits < MOST_SPLITS; ++splits) product /= 4;
    return splits;
}

void SplitForSoftwareFill(std::vector<MeshVertex>& mesh, const Affine2& unitToScreen, int texels,
                          std::vector<MeshVertex>& scratch) {
    const int splits = SoftwareFillSplits(mesh, unitToScreen, texels);
    for (int s = 0; s < splits; ++s) {
        scratch.clear();
        for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
            const MeshVertex &a = mesh[i], &b = mesh[i + 1], &c = mesh[i + 2];
            const MeshVertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
            scratch.insert(scratch.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        mesh.swap(scratch);
    }
}

}  // namespace engine
