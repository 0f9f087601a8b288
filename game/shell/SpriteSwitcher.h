#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Tessaroo {

// Swaps the sprite of its node's image among a fixed list (a switch's faces)
// and gives the node the picture's own size, read from the sprite file.
class SpriteSwitcher : public engine::Behaviour {
public:
    // Sprite paths ("Sprites/wood_cell_1"), by index.
    std::vector<std::string> sprites;

    void DescribeFields(engine::FieldSet& fields) override;

    // An index outside the list changes nothing.
    void SetSprite(int index);
    // -1 until a sprite was set.
    int Current() const { return _current; }

private:
    // The picture's size in pixels; nothing when the file is missing or not a PNG.
    std::optional<engine::Vec2> NaturalSize(int index);

    int _current = -1;
    std::vector<std::optional<engine::Vec2>> _sizes;  // by index, read once
    std::vector<bool> _read;
};

}  // namespace Tessaroo
