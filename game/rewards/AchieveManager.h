#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/rewards/AchieveData.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The four achievements: progress and level of each, kept in the store, and
// a target that grows with the level. Nothing in the game advances them
// yet, and the list opens only where the feature is switched on (the
// "OpenAchieve" key). One per app (app.Extension<AchieveManager>()).
class AchieveManager {
public:
    static constexpr int ACHIEVE_COUNT = AchieveData::ACHIEVE_COUNT;
    static constexpr int TABLE_LEVELS = 5;
    // Targets at levels 0 to 4; later levels follow ConditionAbove.
    static constexpr std::array<std::array<int, TABLE_LEVELS>, ACHIEVE_COUNT> AchieveCondition{{
        {20, 50, 90, 140, 200},
        {10, 30, 60, 100, 150},
        {10, 25, 45, 70, 100},
        {5, 15, 25, 35, 45},
    }};
    static constexpr int OTHER_CONDITION = 100;
    static constexpr const char* OPEN_KEY = "OpenAchieve";

    explicit AchieveManager(engine::App& app) : _app(app) {}
    AchieveManager(const AchieveManager&) = delete;
    AchieveManager& operator=(const AchieveManager&) = delete;

    static AchieveManager& Instance(engine::App& app);
    // The list can be opened: the feature switch, or the stored "OpenAchieve" 1.
    static bool IsOpen(engine::App& app);

    // Reads "achieveType" (a faulty file throws engine::ResourceError naming
    // it), then InitAchieve. Later calls do nothing.
    void LoadAchieveData();
    void EnsureLoaded();
    void InitAchieve();

    // Level 0 stands for the current level.
    int GetAchieveCondition(int id, int level) const;
    // The first target from the current level upward that `nowProgress` does not pass.
    int GetAchieveNextCondition(int id, int nowProgress) const;
    bool HasAchieveFinish() const;
    const AchieveItemData* GetAchieveByID(int id) const;
    int GetAchieveProgress(int id) const;
    int GetAchieveProgressLast(int id) const;
    int GetAchieveLevel(int id) const;
    // Nothing advances an achievement yet; kept for the callers to come.
    void SetAchieveProgress(int id, int value);
    void SetAchieveProgressLastAsCur(int id);
    void AddAchieveLevel(int id);
    // 0 to 2: a classic round from the home screen; 3: the rewarded video.
    void GoAchieve(int achieveType);
    void OnLookADSuccess();
    void SetUpdateAction(std::function<void()> cb) { actionUpdateTask = std::move(cb); }

    std::vector<AchieveItemData> easyList;

private:
    static bool Valid(int id) { return id >= 0 && id < ACHIEVE_COUNT; }
    int ConditionAt(int id, int level) const;

    engine::App& _app;
    bool _loaded = false;
    std::array<int, ACHIEVE_COUNT> curAchieveFinish{};
    std::array<int, ACHIEVE_COUNT> curAchieveLevel{};
    std::array<int, ACHIEVE_COUNT> lastAchieveFinish{};
    std::function<void()> actionUpdateTask;
};

}  // namespace Tessaroo
