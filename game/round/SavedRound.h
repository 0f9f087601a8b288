#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tessaroo {

// The pieces of a saved classic round as text: one entry per holder (tray
// slots 0 to 2, then the hold box), the piece's type or -1 when empty. The
// reader keeps what parses: missing or unreadable entries are empty holders.
namespace SavedRound {

inline constexpr int HOLDER_COUNT = 4;
inline constexpr int EMPTY_HOLDER = -1;

std::string BlocksText(const std::array<int, HOLDER_COUNT>& types);
std::array<int, HOLDER_COUNT> ParseBlocks(std::string_view text);

// One "0" per cell of a piece: star cells are never made.
std::string StarListText(int cellCount);
// The key of a holder's star list.
std::string StarListKey(int index);

}  // namespace SavedRound

}  // namespace Tessaroo
