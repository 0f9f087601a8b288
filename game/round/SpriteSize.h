#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Resources;
}

namespace Tessaroo {

// The pixel size of a sprite resource ("Sprites/praise_1"), read from the
// picture file's header: what "at its natural size" means for an Image,
// which fills its node's rectangle. Nothing, with `error` naming the file,
// when the sprite is missing or not a PNG.
std::optional<engine::Vec2> ReadSpriteSize(engine::Resources& resources, std::string_view sprite,
                                           std::string& error);

}  // namespace Tessaroo
