#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The character starting at `at`, moving `at` past it; a malformed sequence
// reads as one replacement character per bad byte, so bad text still shows.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace engine
