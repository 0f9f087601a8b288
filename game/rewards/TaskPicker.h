#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "game/rewards/TaskData.h"
#include "game/util/RandomRange.h"

namespace Tessaroo {

// A run of table ids a random draw picks from.
struct TaskPool {
    int first;
    int last;  // inclusive
    const char* name;
};

// Where the player stands when the next task is chosen.
struct TaskPickContext {
    int finishedClassicRounds = 0;  // RoundClassic - 1
    int index = 0;                  // tasks completed in this round so far
    bool newPlayer = false;         // first launch of this version, or the tutorial pending
    int bestScore = 0;              // the classic best, as first read this process
};

// Which task comes next: the new player's script for the first five rounds,
// then random tasks that change difficulty each time. Plain rules with the
// random source as a parameter, so the game and the designer simulator
// choose alike.
struct TaskPicker {
    static constexpr int SCRIPT_ROUNDS = 5;
    static constexpr int SCRIPT_TASKS = 5;
    // Row: finished classic rounds; column: the task's place in the round.
    static constexpr std::array<std::array<int, SCRIPT_TASKS>, SCRIPT_ROUNDS> TaskLogicForNewPlayer{
        {
            {7, 8, 7, 8, 9},
            {7, 8, 7, 1, 9},
            {7, 8, 7, 1, 9},
            {7, 9, 7, 1, 9},
            {7, 9, 7, 1, 10},
        }};
    static constexpr TaskPool FIRST_TASK{0, 2, "a round's first task"};
    static constexpr TaskPool SECOND_TASK{3, 4, "a round's second task"};
    static constexpr TaskPool NEW_PLAYER_POOL{0, 4, "the new player's random pool"};
    static constexpr TaskPool POOL{0, 5, "the random pool"};
    static constexpr TaskPool BEST_POOL{0, 6, "the random pool above a best of 2000"};
    static constexpr int BEST_POOL_SCORE = 2000;  // a best above this opens task 6
    // The pools whose draws must change difficulty.
    static constexpr std::array<TaskPool, 3> DIFF_CHANGE_POOLS{NEW_PLAYER_POOL, POOL, BEST_POOL};

    using Table = std::vector<TaskItemData>;

    static bool UsesScript(const TaskPickContext& c) {
        return c.finishedClassicRounds <= SCRIPT_ROUNDS - 1 && c.newPlayer;
    }

    template <RandomRange R>
    static int BuildTask(const Table& table, const TaskPickContext& c, int lastID, R& random) {
        if (UsesScript(c)) {
            if (c.index <= SCRIPT_TASKS - 1 && c.finishedClassicRounds >= 0) {
                return TaskLogicForNewPlayer[static_cast<std::size_t>(c.finishedClassicRounds)]
                                            [static_cast<std::size_t>(c.index)];
            }
            return GetNewIDByRandomForNewPlayer(table, lastID, random);
        }
        if (c.index <= 0) return Uniform(FIRST_TASK, random);
        if (c.index == 1) return Uniform(SECOND_TASK, random);
        return GetNewIDByRandom(table, lastID, c.bestScore, random);
    }

    template <RandomRange R>
    static int GetNewIDByRandomForNewPlayer(const Table& table, int lastID, R& random) {
        if (!InTable(table, lastID)) return random.Range(0, static_cast<int>(table.size()));
        return OtherDiff(table, NEW_PLAYER_POOL, Diff(table, lastID), random);
    }

    template <RandomRange R>
    static int GetNewIDByRandom(const Table& table, int lastID, int bestScore, R& random) {
        if (!InTable(table, lastID)) return Uniform(FIRST_TASK, random);
        const TaskPool& pool = bestScore > BEST_POOL_SCORE ? BEST_POOL : POOL;
        return OtherDiff(table, pool, Diff(table, lastID), random);
    }

    // A uniform draw among the pool's tasks of another difficulty: what
    // drawing again until the difficulty changes gives, in one draw, so a
    // pool of a single class cannot hang the round (the table's check
    // rejects such a pool; here it falls back to any task of the pool).
    template <RandomRange R>
    static int OtherDiff(const Table& table, const TaskPool& pool, int diff, R& random) {
        std::array<int, 16> candidates{};
        int count = 0;
        const int last = std::min(pool.last, static_cast<int>(table.size()) - 1);
        for (int id = pool.first; id <= last && count < static_cast<int>(candidates.size()); ++id) {
            if (table[static_cast<std::size_t>(id)].diff != diff) {
                candidates[static_cast<std::size_t>(count++)] = id;
            }
        }
        if (count == 0) return Uniform(pool, random);
        return candidates[static_cast<std::size_t>(random.Range(0, count))];
    }

    template <RandomRange R>
    static int Uniform(const TaskPool& pool, R& random) {
        return random.Range(pool.first, pool.last + 1);
    }

    static bool InTable(const Table& table, int id) {
        return id >= 0 && id < static_cast<int>(table.size());
    }
    static int Diff(const Table& table, int id) { return table[static_cast<std::size_t>(id)].diff; }
};

}  // namespace Tessaroo
