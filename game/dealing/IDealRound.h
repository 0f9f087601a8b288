#pragma once

#include "game/board/WoodConfig.h"

namespace Tessaroo {

// What a draw needs to know of the round in progress.
class IDealRound {
public:
    virtual ~IDealRound() = default;

    // The score with every awarded point counted, also those the counter is
    // still rolling up to.
    virtual int GetCurScore() const = 0;
    virtual WoodConfig::GameType GetGameType() const = 0;
};

}  // namespace Tessaroo
