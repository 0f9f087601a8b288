/*
 * Keeps the bands in use in step with the config's pool number: Refresh forces any nonzero number
 * to 1, while SwitchJson follows the number and caches what it reads.
 */
#include "game/dealing/newDifficultTool.h"

#include "game/board/ResourceData.h"

namespace Tessaroo {

newDifficultTool::newDifficultTool(engine::Resources& resources, WoodConfig& config)
    : _resources(resources), _config(config) {
    Refresh();
}

void newDifficultTool::Refresh() {
    if (_config.diffConfigType == 0) {
        return;
    }
    _config.diffConfigType = 1;
    _datas = LoadPool(_resources, 1);
}

void newDifficultTool::SwitchJson() {
    const int pool = _config.diffConfigType;
    if (pool <= 0) {
        return;
    }
    auto it = _mDatas.find(pool);
    if (it == _mDatas.end()) {
        // LoadPool finishes before anything is stored, so a throw leaves the map and the pool in
        // use untouched.
        it = _mDatas.emplace(pool, LoadPool(_resources, pool)).first;
    }
    _datas = it->second;
}

DifficultyBands newDifficultTool::LoadPool(engine::Resources& resources, int pool) {
    return ResourceData::Read(resources, DifficultyBands::PoolResourceName(pool),
                              DifficultyBands::Parse);
}

}  // namespace Tessaroo
