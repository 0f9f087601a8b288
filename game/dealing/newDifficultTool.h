#pragma once

#include <map>
#include <vector>

#include "game/board/WoodConfig.h"
#include "game/dealing/DifficultyBands.h"

namespace engine {
class Resources;
}

namespace Tessaroo {

// The piece pool in use: the score bands the dealer draws classic pieces
// from. Made by DifficultyConfig the first time the dealer asks.
class newDifficultTool {
public:
    // Loads the pool as Refresh does.
    newDifficultTool(engine::Resources& resources, WoodConfig& config);
    newDifficultTool(const newDifficultTool&) = delete;
    newDifficultTool& operator=(const newDifficultTool&) = delete;

    // Pool number 0 loads nothing; any other number becomes 1 and loads pool 1.
    void Refresh();
    // Re-selects the pool after diffConfigType changed to a number above 0;
    // a pool read once is kept and reused. Numbers of 0 and below keep the
    // pool in use.
    void SwitchJson();

    // A fresh copy of the band's tickets for the score (empty in a gap).
    std::vector<int> getBlockListByScore(int score) const {
        return _datas.getBlockListByScore(score);
    }
    const DifficultyBands& Datas() const { return _datas; }

    // Pool file `pool` as the game reads it ("json/ideas<pool>_gameBlockCreatedata");
    // throws engine::ResourceError naming the file.
    static DifficultyBands LoadPool(engine::Resources& resources, int pool);

private:
    engine::Resources& _resources;
    WoodConfig& _config;
    DifficultyBands _datas;
    std::map<int, DifficultyBands> _mDatas;  // pools read by SwitchJson, by number
};

}  // namespace Tessaroo
