/*
 * Switches the Image on its own node between a list of sprites and resizes the node to the new
 * picture. The size is taken from the first 24 bytes of the PNG file, without decoding the
 * picture, and is remembered for each index. An index out of range, a missing node or a missing
 * Image leaves everything as it was.
 */
#include "game/shell/SpriteSwitcher.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Resources.h"

namespace Tessaroo {

namespace {

// The first byte weighs most: 0, 0, 1, 44 gives 256 + 44 = 300.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// A PNG names its size in the header chunk that must come first.
std::optional<engine::Vec2> PngSize(const std::filesystem::path& file) {
    static constexpr std::array<unsigned char, 8> SIGNATURE = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1a, '\n'};
    // Signature in bytes 0 to 7, chunk length in 8 to 11, chunk name in 12 to 15, width in 16 to
    // 19 and height in 20 to 23. A shorter file fails the read and has no size.
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    for (std::size_t i = 0; i < SIGNATURE.size(); ++i)
        if (head[i] != SIGNATURE[i]) return std::nullopt;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
        return std::nullopt;
    const std::uint32_t width = BigEndian(&head[16]);
    const std::uint32_t height = BigEndian(&head[20]);
    if (width == 0 || height == 0) return std::nullopt;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

void SpriteSwitcher::DescribeFields(engine::FieldSet& fields) {
    fields.Field("sprites", sprites);
}

void SpriteSwitcher::SetSprite(int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size()) || !GetNode()) return;
    auto* image = GetNode()->GetComponent<engine::Image>();
    if (!image) return;
    image->sprite = sprites[static_cast<std::size_t>(index)];
    // When the size is unknown the sprite still changes, and the node keeps the size it had.
    if (const auto size = NaturalSize(index)) GetNode()->size = *size;
    _current = index;
}

std::optional<engine::Vec2> SpriteSwitcher::NaturalSize(int index) {
    // The index must already be within sprites, as SetSprite makes sure; it is not checked again
    // here.
    const auto at = static_cast<std::size_t>(index);
    // Laid out on first use and again when the number of sprites changes; entries go by index, not
    // by path.
    if (_sizes.size() != sprites.size()) {
        _sizes.assign(sprites.size(), std::nullopt);
        _read.assign(sprites.size(), false);
    }
    if (_read[at]) return _sizes[at];
    // Marked before the attempt, so a file that cannot be read is logged once and not at each
    // switch.
    _read[at] = true;
    const std::string& path = sprites[at];
    try {
        const auto file = GetApp().GetResources().Resolve(path, {".png"});
        _sizes[at] = PngSize(file);
        if (!_sizes[at]) {
            GetApp().Extension<engine::Log>().Write(file.string() +
                                                    ": not a PNG picture; size left as it is");
        }
    } catch (const engine::ResourceError& error) {
        GetApp().Extension<engine::Log>().Write(error.what());
    }
    return _sizes[at];
}

}  // namespace Tessaroo
