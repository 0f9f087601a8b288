#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer;

// A sprite (or a plain colour without one) filling its node's rectangle.
class Image : public Behaviour {
public:
    // A sprite path under resources/ ("Sprites/coin"); empty draws the colour only.
    std::string sprite;
    Color color;
    bool grey = false;
    float fillAmount = 1;  // 0..1 of the rectangle shown, cut by fillMethod
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // see FillMethod
    bool fillClockwise = true;
    bool preserveAspect = false;
    // A nine-slice picture: the border's widths in the sprite's texels, [left,
    // bottom, right, top]; empty stretches the whole picture. Each texel of the
    // border is drawn `sliceScale` node units wide (a picture painted at 1.5
    // times the size it is laid out at takes 2/3), so the corners look the
    // same on every panel, and a rectangle too small for both borders shrinks
    // them alike. A sliced image ignores fillAmount and preserveAspect.
    std::vector<float> slice;
    float sliceScale = 1;
    // Shades along the inside of the edges, drawn with the picture as one
    // item; they keep the node's rectangle before its own scale. Set by code.
    EdgeShades edges;

    // The border as drawn on a rectangle of this size, in shares of it.
    SliceBorder SliceShares(Vec2 size) const;

    // The interned id of `sprite`, looked up again only when the path changes.
    int SpriteId(Renderer& renderer) const;

    void DescribeFields(FieldSet& fields) override;

private:
    mutable std::string _resolvedSprite;
    mutable int _spriteId = -1;
};

}  // namespace engine
