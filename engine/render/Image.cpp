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
        _spriteId = renderer.InternSprite(sprite);
        _resolvedSprite = sprite;
    }
    return _spriteId;
}

void Image::DescribeFields(FieldSet& fields) {
    fields.Field("sprite", sprite);
    fields.Field("color", color);
    fields.Field("grey", grey);
    fields.Field("fillAmount", fillAmount);
    std::string method = FillMethodName(fillMethod);
    fields.Field("fillMethod", method);
    fillMethod = ParseFillMethod(method);
    fields.Field("fillOrigin", fillOrigin);
    fields.Field("fillClockwise", fillClockwise);
    fields.Field("preserveAspect", preserveAspect);
}

}  // namespace engine
