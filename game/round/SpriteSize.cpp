/*
 * Finds the sprite's file and reads just its first 24 bytes, so the size is known without decoding
 * the picture. The failures it handles give an empty result and a message in `error`, which stays
 * untouched on success.
 */
#include "game/round/SpriteSize.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/resources/Resources.h"

namespace Tessaroo {

namespace {

constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", then width and height as big-endian words.
constexpr std::size_t HEADER_BYTES = 24;

std::uint32_t BigEndian(const unsigned char* p) {
    // Each byte is widened before its shift, since 0x80 or more moved up 24 bits would not fit a
    // signed int. 00 00 02 D0 gives 2 * 256 + 208 = 720.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

std::optional<engine::Vec2> ReadSpriteSize(engine::Resources& resources, std::string_view sprite,
                                           std::string& error) {
    std::filesystem::path file;
    try {
        file = resources.Resolve(sprite, {".png"});
    } catch (const engine::ResourceError& e) {
        error = e.what();
        return std::nullopt;
    }
    std::array<unsigned char, HEADER_BYTES> header{};
    // Binary mode matters, as the signature holds line-ending bytes that text mode may translate.
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // A file that cannot be opened or is shorter than 24 bytes leaves the stream failed and is
    // refused here too.
    if (!in || std::memcmp(header.data(), PNG_SIGNATURE.data(), PNG_SIGNATURE.size()) != 0 ||
        std::memcmp(header.data() + 12, "IHDR", 4) != 0) {
        error = file.string() + ": expected a PNG picture";
        return std::nullopt;
    }
    const std::uint32_t width = BigEndian(header.data() + 16);
    const std::uint32_t height = BigEndian(header.data() + 20);
    if (width == 0 || height == 0) {
        error = file.string() + ": the picture has no pixels";
        return std::nullopt;
    }
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace Tessaroo
