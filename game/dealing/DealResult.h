#pragma once

#include <array>

#include "game/board/WoodConfig.h"

namespace Tessaroo {

// The outcome of one deal of the tray.
struct DealResult {
    static constexpr int SLOTS = WoodConfig::BLOCK_CREATE_NUM_ONCE;

    int slotCount = 0;               // slots dealt, at most SLOTS
    std::array<int, SLOTS> types{};  // final type of each slot
    std::array<bool, SLOTS> fits{};  // whether that type fits the board
    int canPlaceCount = 0;           // slots that fitted as first dealt
    int rescueSlot = -1;             // the slot the rescue rebuilt, -1 when none ran
    int rescueAttempts = 0;          // 1 to 10 when the rescue ran
    bool rescued = false;            // the rescue ended with a fitting piece

    bool AnyFits() const {
        for (int i = 0; i < slotCount; ++i) {
            if (fits[static_cast<std::size_t>(i)]) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace Tessaroo
