#pragma once

#include "game/board/WoodConfig.h"
#include "game/dealing/DifficultyBands.h"

namespace Tessaroo {

// What a draw depends on besides the dealer's own state.
struct DrawContext {
    WoodConfig::GameType gameType = WoodConfig::GameType::Default;
    int diffConfigType = 1;                  // 0 = the score-widened type range instead of a pool
    int score = 0;                           // the round's score, every awarded point included
    const DifficultyBands* bands = nullptr;  // the pool in use; null reads as empty
};

}  // namespace Tessaroo
