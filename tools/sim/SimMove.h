#pragma once

#include <array>

#include "game/board/Coord.h"

namespace Tessaroo {

// The tray as the bots see it: a type per slot, -1 for an empty slot.
using SimTray = std::array<int, 3>;

// A bot's choice: which tray slot to drop, and its head cell.
struct SimMove {
    int slot = -1;  // -1 when no piece fits
    Coord head;
};

}  // namespace Tessaroo
