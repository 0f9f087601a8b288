/*
 * Holds what an image needs before it can be drawn: its sprite path as an id, its nine-slice
 * border as shares of a rectangle, and its fields checked as they are described. SpriteId and
 * SliceShares are called while draw items are being built, so the id is cached and the border is
 * worked out afresh from the size passed in.
 */
#include "engine/render/Image.h"

#include <stdexcept>

#include "engine/render/Renderer.h"
#include "engine/resources/FieldSet.h"

namespace engine {

namespace {

const char* FillMethodName(FillMethod method) {
    switch (method) {
        case FillMethod::Vertical:
            return "Vertical";
        case FillMethod::Radial360:
            return "Radial360";
        case FillMethod::Horizontal:
            break;
    }
    return "Horizontal";
}

FillMethod ParseFillMethod(const std::string& name) {
    if (name == "Horizontal") return FillMethod::Horizontal;
    if (name == "Vertical") return FillMethod::Vertical;
    if (name == "Radial360") return FillMethod::Radial360;
    throw std::invalid_argument("fillMethod: expected Horizontal, Vertical or Radial360, not '" +
                                name + "'");
}

}  // namespace

int Image::SpriteId(Renderer& renderer) const {
    // Comparing equal paths costs no allocation; only a new path is copied.
    if (sprite != _resolvedSprite) {
        // The cache starts as an empty path with id -1, which is also what InternSprite returns
        // for an empty path, so an image without a sprite never gets here. The id is kept without
        // noting which renderer gave it.
        _spriteId = renderer.InternSprite(sprite);
        _resolvedSprite = sprite;
    }
    return _spriteId;
}

SliceBorder Image::SliceShares(Vec2 size) const {
    // The negated comparisons turn away NaN as well as zero and negative sizes, before either is
    // divided by.
    if (slice.size() != 4 || !(size.x > 0) || !(size.y > 0)) return {};
    SliceBorder shares{slice[0] * sliceScale / size.x, slice[1] * sliceScale / size.y,
                       slice[2] * sliceScale / size.x, slice[3] * sliceScale / size.y};
    // Borders wider than the rectangle share it in their proportions.
    if (const float across = shares.left + shares.right; across > 1) {
        // Two borders of 30 on a width of 40 give 0.75 each, 1.5 together, and are cut to 0.5
        // each, so they meet without overlapping.
        shares.left /= across;
        shares.right /= across;
    }
    if (const float up = shares.bottom + shares.top; up > 1) {
        shares.bottom /= up;
        shares.top /= up;
    }
    return shares;
}

void Image::DescribeFields(FieldSet& fields) {
    fields.Field("sprite", sprite);
    fields.Field("color", color);
    fields.Field("grey", grey);
    fields.Field("fillAmount", fillAmount);
    std::string method = FillMethodName(fillMethod);
    fields.Field("fillMethod", method);
    // The method travels as its name; an unknown name throws here and leaves fillMethod unchanged.
    fillMethod = ParseFillMethod(method);
    fields.Field("fillOrigin", fillOrigin);
    fields.Field("fillClockwise", fillClockwise);
    fields.Field("preserveAspect", preserveAspect);
    fields.Field("slice", slice);
    fields.Field("sliceScale", sliceScale);
    if (!slice.empty() && slice.size() != 4) {
        throw std::invalid_argument("slice: expected [left, bottom, right, top] in texels");
    }
    for (float width : slice) {
        // Written as a negation so that NaN is refused too.
        if (!(width >= 0)) throw std::invalid_argument("slice: widths must be 0 or more");
    }
    if (!(sliceScale > 0)) throw std::invalid_argument("sliceScale: must be more than 0");
}

}  // namespace engine
