#pragma once

#include <string>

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

    // The interned id of `sprite`, looked up again only when the path changes.
    int SpriteId(Renderer& renderer) const;

    void DescribeFields(FieldSet& fields) override;

private:
    mutable std::string _resolvedSprite;
    mutable int _spriteId = -1;
};

}  // namespace engine
