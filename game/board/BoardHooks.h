#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "game/board/BoardTaskType.h"
#include "game/board/Coord.h"

namespace Tessaroo {

// Where the board reaches the round, the task tracker, the tutorial and the
// player data. Whoever owns those fills the hooks; an empty hook is skipped
// (and an empty question answers as if no tutorial ran).
struct BoardHooks {
    // Round controller.
    std::function<void(float delay)> onDropSuc;
    std::function<void(int index)> onDropFailed;
    std::function<void(int score)> updateScore;
    std::function<void(int lineCount, int score, engine::Vec3 worldPos)> showScoreEffect;
    std::function<int()> getHits;  // the combo count
    std::function<void(int hits)> setHits;
    std::function<void()> addStepThisRound;

    // Task tracker.
    std::function<void(BoardTaskType type, int value)> addTaskProgress;
    std::function<void(BoardTaskType type, int value)> setTaskProgress;

    // Tutorial and player data.
    std::function<bool()> needShowGuide;
    std::function<bool(Coord coords)> isValidCoord;  // the tutorial's allowed cells
    std::function<void(std::string_view info)> setLastBoardInfo;
};

}  // namespace Tessaroo
