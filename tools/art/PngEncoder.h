#pragma once

#include <cstdint>
#include <vector>

namespace Tessaroo::Art {

// 8-bit RGBA rows to PNG bytes: adaptive row filters and zlib at its
// strongest, which makes grainy wood about a third smaller than a plain
// encoder does. Fully opaque pictures are stored without the alpha channel.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace Tessaroo::Art
