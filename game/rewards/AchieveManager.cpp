/*
 * Holds progress and level of the achievements for one app, and works out their targets and where
 * Go leads. EnsureLoaded reads the catalogue once and then takes progress and levels from the
 * store; before that, the getters answer with zeros and no records. A claim comes in through
 * AddAchieveLevel, which stores the new level and then runs the update action. An id serves at
 * once as catalogue position, array index and AchieveType value, so the order of the catalogue
 * matters.
 */
#include "game/rewards/AchieveManager.h"

#include <string>

#include "engine/core/App.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/LocalConfig.h"
#include "game/rewards/CheckedTable.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/shell/HomeScene.h"

namespace Tessaroo {

namespace {

constexpr const char* PLACEMENT = "home_achieve";
// Targets rise with every level, so the search ends; this bounds it for an
// achievement number whose target stops rising.
constexpr int MAX_LEVELS_SEARCHED = 10000;

}  // namespace

AchieveManager& AchieveManager::Instance(engine::App& app) {
    return app.Extension<AchieveManager>();
}

bool AchieveManager::IsOpen(engine::App& app) {
    return app.Extension<WoodConfig>().isOpenAchieve || app.Store().GetInt(OPEN_KEY, 0) == 1;
}

void AchieveManager::LoadAchieveData() {
    if (_loaded) return;
    easyList = ReadCheckedTable<AchieveData>(_app.GetResources(), AchieveData::RESOURCE_NAME,
                                             AchieveData::Parse)
                   .easyList;
    // Set only after the read has succeeded, so a catalogue that throws is tried again at the next
    // call.
    _loaded = true;
    InitAchieve();
}

void AchieveManager::EnsureLoaded() {
    if (!_loaded) LoadAchieveData();
}

void AchieveManager::InitAchieve() {
    const engine::KeyValueStore& store = _app.Store();
    for (int id = 0; id < ACHIEVE_COUNT; ++id) {
        const auto i = static_cast<std::size_t>(id);
        curAchieveFinish[i] =
            store.GetInt(LocalConfig::Numbered(LocalConfig::Achieve_Cur_Finish, id), 0);
        // Starts equal to the current progress, so the bar has no gain to play right after
        // loading.
        lastAchieveFinish[i] = curAchieveFinish[i];
        curAchieveLevel[i] =
            store.GetInt(LocalConfig::Numbered(LocalConfig::Achieve_Cur_Level, id), 0);
    }
}

// Debug mode replaces every target with small odd numbers: 1, 3, 5 and so on. Otherwise the table
// answers for levels 0 to 4 and a formula per achievement carries on from there: achievement 0
// goes from 200 at level 4 to 60 * 5 - 40 = 260 at level 5. An id outside the enum matches no case
// and gets OTHER_CONDITION.
int AchieveManager::ConditionAt(int id, int level) const {
    if (_app.Extension<WoodConfig>().DEBUG_MODE) return 2 * level + 1;
    if (Valid(id) && level >= 0 && level < TABLE_LEVELS) {
        return AchieveCondition[static_cast<std::size_t>(id)][static_cast<std::size_t>(level)];
    }
    switch (static_cast<AchieveType>(id)) {
        case AchieveType::Good:
            return 60 * level - 40;
        case AchieveType::Cool:
            return 50 * level - 50;
        case AchieveType::Excellent:
            return 30 * level - 20;
        case AchieveType::LookRewardAD:
            return 10 * level + 5;
    }
    return OTHER_CONDITION;
}

// Since 0 means the current level, the target of level 0 itself can no longer be asked for once
// the level has risen.
int AchieveManager::GetAchieveCondition(int id, int level) const {
    return ConditionAt(id, level == 0 ? GetAchieveLevel(id) : level);
}

// Achievement 0 at level 0 with progress 60 skips 20 and 50 and gives 90; progress of exactly 50
// gives 50. If the search reaches its bound, the last target tried is returned.
int AchieveManager::GetAchieveNextCondition(int id, int nowProgress) const {
    int target = 0;
    for (int level = GetAchieveLevel(id), n = 0; n < MAX_LEVELS_SEARCHED; ++level, ++n) {
        target = ConditionAt(id, level);
        if (target >= nowProgress) break;
    }
    return target;
}

// True while at least one achievement has met its current target and can be claimed.
bool AchieveManager::HasAchieveFinish() const {
    for (int id = 0; id < ACHIEVE_COUNT; ++id) {
        if (GetAchieveProgress(id) >= GetAchieveCondition(id, 0)) return true;
    }
    return false;
}

// The pointer leads into easyList, so it holds only as long as that vector is not changed. Callers
// have to expect null, also before loading.
const AchieveItemData* AchieveManager::GetAchieveByID(int id) const {
    if (id < 0 || id >= static_cast<int>(easyList.size())) return nullptr;
    return &easyList[static_cast<std::size_t>(id)];
}

int AchieveManager::GetAchieveProgress(int id) const {
    return Valid(id) ? curAchieveFinish[static_cast<std::size_t>(id)] : 0;
}

int AchieveManager::GetAchieveProgressLast(int id) const {
    return Valid(id) ? lastAchieveFinish[static_cast<std::size_t>(id)] : 0;
}

int AchieveManager::GetAchieveLevel(int id) const {
    return Valid(id) ? curAchieveLevel[static_cast<std::size_t>(id)] : 0;
}

void AchieveManager::SetAchieveProgress(int /*id*/, int /*value*/) {}

// Kept in memory only; the store has no separate value for it, and InitAchieve sets it afresh.
void AchieveManager::SetAchieveProgressLastAsCur(int id) {
    if (!Valid(id)) return;
    lastAchieveFinish[static_cast<std::size_t>(id)] =
        curAchieveFinish[static_cast<std::size_t>(id)];
}

void AchieveManager::AddAchieveLevel(int id) {
    if (!Valid(id)) return;
    int& level = curAchieveLevel[static_cast<std::size_t>(id)];
    ++level;
    _app.Store().SetInt(LocalConfig::Numbered(LocalConfig::Achieve_Cur_Level, id), level);
    // Runs last, when the array and the store already hold the new level, because a refresh
    // started here reads the next target.
    if (actionUpdateTask) actionUpdateTask();
}

void AchieveManager::GoAchieve(int achieveType) {
    if (achieveType >= 0 && achieveType <= static_cast<int>(AchieveType::Excellent)) {
        if (HomeScene* home = HomeScene::Instance(_app))
            home->GoGame(WoodConfig::GameType::Default);
        return;
    }
    if (achieveType != static_cast<int>(AchieveType::LookRewardAD)) return;
    AdsManager& ads = _app.Extension<AdsManager>();
    // Without a loaded video the tap has no effect, and no click event is sent.
    if (!ads.IsRewardVideoLoaded()) return;
    PutPopupEvent(_app, "rv", "rv_click", PLACEMENT);
    ads.ShowRewardVideo([this] { OnLookADSuccess(); }, {});
}

// Pays the fixed reward for a watched video, which is separate from the reward in the catalogue
// record. Neither progress nor level changes here.
void AchieveManager::OnLookADSuccess() {
    const Float3 from = _app.Extension<WoodConfig>().COIN_START_POS_DEFAULT;
    if (HomeScene* home = HomeScene::Instance(_app)) {
        home->AddGoldWithAni(WoodConfig::LOOK_AD_GOLD_REWARD, {from.x, from.y, from.z});
    }
    PutPopupEvent(_app, "rv", "rv_show_success", PLACEMENT);
    PutPopupEvent(_app, "coin_get",
                  AnalyticsParams{{"type", PLACEMENT},
                                  {"value", std::to_string(WoodConfig::LOOK_AD_GOLD_REWARD)}});
}

}  // namespace Tessaroo
