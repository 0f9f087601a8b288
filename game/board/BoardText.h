#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/board/Globals.h"

namespace Tessaroo {

// The board of a saved round as text: 64 entries "1" (a cell) or "0" in
// row-major order, comma-separated. The reader keeps what parses: a short
// text leaves the rest empty, an entry other than 1 is an empty cell.
namespace BoardText {

inline constexpr int CELL_COUNT = Globals::ROW * Globals::COL;

// Bit k set for an occupied cell k (row k / 8, column k % 8).
std::string Write(std::uint64_t occupied);
std::uint64_t Read(std::string_view text);

}  // namespace BoardText

}  // namespace Tessaroo
