#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"

namespace engine {

// A corner of a sprite's triangle: where it lies on the item's unit rectangle
// ((0, 0) lower-left, y up) and which point of the texture it shows (0..1,
// from the top-left, as SDL reads textures).
struct MeshVertex {
    Vec2 unit;
    Vec2 texture;
};

// The whole picture over the unit rectangle: texture and rectangle agree.
MeshVertex PlainVertex(Vec2 unit);

// A nine-slice picture over the unit rectangle: `shares` is its border as
// drawn (shares of the rectangle), `texture` the same border in shares of the
// picture. Cells of no size are left out.
void AppendSliced(const SliceBorder& shares, const SliceBorder& texture,
                  std::vector<MeshVertex>& out);

// SDL's software renderer fills a textured triangle with 32-bit integers, and
// the product of the triangle's area (in its half-pixel units) and a texel
// coordinate wraps once it passes 2^31: a sprite about 900 pixels across from
// a 700-texel picture then shows a shifted copy of itself over half its
// rectangle. Halving every edge until each triangle stays well inside that
// range keeps the picture whole; all triangles of the item are cut alike, so
// edges they share meet at the same points and no crack opens between them.
// `texels` is the picture's larger side.
void SplitForSoftwareFill(std::vector<MeshVertex>& mesh, const Affine2& unitToScreen, int texels,
                          std::vector<MeshVertex>& scratch);

// How many halvings SplitForSoftwareFill makes for this mesh (0 when it fits as it is).
int SoftwareFillSplits(const std::vector<MeshVertex>& mesh, const Affine2& unitToScreen,
                       int texels);

}  // namespace engine
