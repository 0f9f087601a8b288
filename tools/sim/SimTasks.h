#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "game/rewards/TaskData.h"

namespace Tessaroo {

// One drop as the task counters see it.
struct SimDrop {
    int lines = 0;
    int points = 0;
};

// What the in-round tasks came to in one round.
struct TaskTally {
    int completed = 0;
    int coins = 0;
    int rotates = 0;
};

// The in-round tasks of a returning player, played over a round's drops with
// the game's own choice of tasks and its counting rules. The payment takes
// 2 s in the game, during which events count for nothing; here that is the
// next `payDrops` drops.
class SimTasks {
public:
    SimTasks(const std::vector<TaskItemData>& table, int bestScore, int payDrops)
        : _table(table), _bestScore(bestScore), _payDrops(payDrops) {}

    // `byTask` (one counter per table row) gets each completion added.
    TaskTally Play(const std::vector<SimDrop>& drops, engine::Random& random,
                   std::vector<long long>& byTask) const;

private:
    const std::vector<TaskItemData>& _table;
    int _bestScore;
    int _payDrops;
};

}  // namespace Tessaroo
