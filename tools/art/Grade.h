#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Canvas.h"

namespace Tessaroo::Art {

// A colour correction over a finished sprite; it makes the grey, the
// pressed and the disabled looks from the normal one.
class Grade {
public:
    // {"saturation", "brightness", "contrast", "tint", "tintAmount", "opacity"}
    static Grade FromJson(const nlohmann::json& source);

    void Apply(Canvas& canvas) const;

private:
    float _saturation = 1;
    float _brightness = 1;
    float _contrast = 1;
    Rgba _tint{1, 1, 1, 1};
    float _tintAmount = 0;
    float _opacity = 1;
};

}  // namespace Tessaroo::Art
