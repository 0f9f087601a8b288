#pragma once

#include <vector>

#include "SimOptions.h"
#include "SimTasks.h"
#include "engine/core/Random.h"
#include "game/board/ShapeCatalogue.h"
#include "game/dealing/DealDraw.h"
#include "game/dealing/DifficultyBands.h"

namespace Tessaroo {

// What one classic round came to.
struct RoundOutcome {
    int score = 0;
    int drops = 0;
    int deals = 0;
    int rescues = 0;               // deals in which no dealt piece fitted
    int rescueFailures = 0;        // rescues that ended with no fitting piece
    bool capped = false;           // stopped at the drop limit
    std::vector<SimDrop> dropLog;  // lines and points of every drop, for the task counters
};

// One classic round on the rules core: an empty board, the real dealer,
// three pieces per deal, no hold box, no rotation, no revival. It ends when
// no waiting piece fits.
class SimRound {
public:
    SimRound(const ShapeCatalogue& catalogue, const DifficultyBands* bands, int diffConfigType,
             SimBotKind bot, long long maxDrops)
        : _catalogue(catalogue),
          _bands(bands),
          _diffConfigType(diffConfigType),
          _bot(bot),
          _maxDrops(maxDrops) {}

    // The attempts of each rescue are appended to `rescueAttempts`.
    RoundOutcome Play(engine::Random& dealRandom, engine::Random& botRandom,
                      std::vector<int>& rescueAttempts);

private:
    const ShapeCatalogue& _catalogue;
    const DifficultyBands* _bands;
    int _diffConfigType;
    SimBotKind _bot;
    long long _maxDrops;
    DealDraw _dealer;
};

}  // namespace Tessaroo
