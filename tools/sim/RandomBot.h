#pragma once

#include "SimMove.h"
#include "engine/core/Random.h"
#include "game/board/BoardMask.h"
#include "game/board/ShapeCatalogue.h"

namespace Tessaroo {

// A careless player: any fitting piece, anywhere it fits, uniformly.
struct RandomBot {
    static SimMove Choose(const BoardMask& board, const SimTray& tray,
                          const ShapeCatalogue& catalogue, engine::Random& random);
};

}  // namespace Tessaroo
