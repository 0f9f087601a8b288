// The achievement catalogue: targets by level, stored progress and levels,
// and a claim from the list on the home screen.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/AchieveItem.h"
#include "game/rewards/AchieveManager.h"
#include "game/rewards/AchieveView.h"
#include "game/shell/GameComponents.h"
#include "game/shell/GameLinks.h"
#include "game/shell/HomeLinks.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::AchieveManager;

// One frame at 60 per second; the waits below are counted in these, so 90 frames make 1.5 s.
constexpr double STEP = 1.0 / 60;

// Stored values are written in the constructor, before Manager() loads them. The folder is
// declared before app, so it is built first and outlives the app whose store lies in it.
struct AchieveWorld {
    explicit AchieveWorld(std::initializer_list<std::pair<const char*, int>> stored = {}) {
        app.Store().Open(folder.Path() / "store.db");
        for (const auto& [key, value] : stored) app.Store().SetInt(key, value);
    }
    // Loads again on each call, so the tests call it once and keep the reference.
    AchieveManager& Manager() {
        AchieveManager& manager = AchieveManager::Instance(app);
        manager.LoadAchieveData();
        return manager;
    }
    // Points at the real resource folder, the one ResourceFilesTest checks. Being static, it also
    // serves the claim test, which builds its App without this struct.
    static engine::AppConfig Config() {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return config;
    }
    testsupport::TempFolder folder;
    engine::App app{Config()};
};

struct TargetCase {
    int id, level, target;
};

TEST(AchieveManagerTest, TargetsComeFromTheTableThenGrowWithTheLevel) {
    AchieveWorld world;
    AchieveManager& manager = world.Manager();
    // For achievement 0, levels 4, 5 and 6 give 200, 260 and 320, so the formula adds 60 a level
    // there. Id 9 has no achievement and gets a flat 100.
    for (const TargetCase c : {TargetCase{0, 1, 50}, TargetCase{0, 4, 200}, TargetCase{0, 5, 260},
                               TargetCase{0, 6, 320}, TargetCase{1, 5, 200}, TargetCase{2, 7, 190},
                               TargetCase{3, 5, 55}, TargetCase{3, 2, 25}, TargetCase{9, 6, 100}}) {
        EXPECT_EQ(manager.GetAchieveCondition(c.id, c.level), c.target)
            << c.id << " at level " << c.level;
    }
    // Level 0 stands for the current level, which is 0 on a fresh install.
    EXPECT_EQ(manager.GetAchieveCondition(0, 0), 20);
    // The answer is the first target not below the given progress, so 10 is enough for a progress
    // of 10 in the next line.
    EXPECT_EQ(manager.GetAchieveNextCondition(1, 35), 60);
    EXPECT_EQ(manager.GetAchieveNextCondition(1, 10), 10);
    // With 60 a level from 260 at level 5, level 17 gives 980, still below 1000, and level 18
    // gives 1040.
    EXPECT_EQ(manager.GetAchieveNextCondition(0, 1000), 1040) << "past the table, by the formula";
    EXPECT_EQ(manager.GetAchieveNextCondition(9, 1000), 100)
        << "a target that stops rising ends the search";
    // Comes last because the switch replaces the targets with 7 and stays on for this world; the
    // expectations above need the real ones.
    world.app.Extension<Tessaroo::WoodConfig>().DEBUG_MODE = true;
    for (int id = 0; id < AchieveManager::ACHIEVE_COUNT; ++id) {
        EXPECT_EQ(manager.GetAchieveCondition(id, 3), 7) << id;
    }
}

TEST(AchieveManagerTest, AFreshInstallStartsEveryAchievementAtZero) {
    AchieveWorld world;
    AchieveManager& manager = world.Manager();
    for (int id = 0; id < AchieveManager::ACHIEVE_COUNT; ++id) {
        EXPECT_EQ(manager.GetAchieveProgress(id), 0);
        EXPECT_EQ(manager.GetAchieveProgressLast(id), 0);
        EXPECT_EQ(manager.GetAchieveLevel(id), 0);
        ASSERT_NE(manager.GetAchieveByID(id), nullptr);
        EXPECT_GT(manager.GetAchieveByID(id)->reward, 0);
    }
    // Id 4 is the first without an achievement: the lookup gives null, and its progress reads as
    // 0.
    EXPECT_EQ(manager.GetAchieveByID(4), nullptr);
    EXPECT_EQ(manager.GetAchieveProgress(4), 0);
    EXPECT_FALSE(manager.HasAchieveFinish());
    EXPECT_FALSE(AchieveManager::IsOpen(world.app)) << "switched off by default";
}

TEST(AchieveManagerTest, StoredProgressAndLevelsLoadAndALevelUpIsStored) {
    // The keys end in the achievement's id: number 2 starts with progress 30 at level 1, and the
    // list is switched on.
    AchieveWorld world({{"Achieve_Finish2", 30}, {"Achieve_Cur_Level2", 1}, {"OpenAchieve", 1}});
    AchieveManager& manager = world.Manager();
    EXPECT_TRUE(AchieveManager::IsOpen(world.app));
    EXPECT_EQ(manager.GetAchieveProgress(2), 30);
    EXPECT_EQ(manager.GetAchieveProgressLast(2), 30);
    // Level 0 picks the stored level 1, whose target is 25. Progress 30 meets it, so an
    // achievement counts as finished.
    EXPECT_EQ(manager.GetAchieveCondition(2, 0), 25);
    EXPECT_TRUE(manager.HasAchieveFinish());
    int updates = 0;
    manager.SetUpdateAction([&] { ++updates; });
    manager.SetAchieveProgress(2, 99);
    EXPECT_EQ(manager.GetAchieveProgress(2), 30) << "nothing sets progress yet";
    // Raises the level in memory and in the store and runs the update action. The single update
    // counted below also shows that SetAchieveProgress ran none.
    manager.AddAchieveLevel(2);
    EXPECT_EQ(manager.GetAchieveLevel(2), 2);
    EXPECT_EQ(world.app.Store().GetInt("Achieve_Cur_Level2", 0), 2);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(manager.HasAchieveFinish()) << "45 needed now";
}

// The list on the home screen, switched on, with achievement 0 met.
TEST(AchieveManagerTest, AClaimPaysOnceAndRaisesTheLevelAfterOneAndAHalfSeconds) {
    testsupport::TempFolder folder;
    engine::App app(AchieveWorld::Config());
    // The store is filled before the subsystems are linked and the scene loads, so anything that
    // reads these values at start finds them.
    app.Store().Open(folder.Path() / "store.db");
    app.Store().SetInt("NeedGuide", 0);
    app.Store().SetInt("OpenAchieve", 1);
    app.Store().SetInt("Achieve_Finish0", 25);
    // Both registrations have to precede LoadScene, which creates the scene's components from
    // their type names.
    engine::RegisterEngineComponents(app.Registry());
    Tessaroo::RegisterGameComponents(app.Registry());
    Tessaroo::LinkGameSubsystems(app);
    app.Scenes().LoadScene("Home");
    for (int i = 0; i < 30; ++i) app.Frame(STEP);
    const Tessaroo::HomeLinks& links = app.Extension<Tessaroo::HomeLinks>();
    // The links are callable slots that may be unset, so they are tested before the calls.
    ASSERT_TRUE(links.showAchieveView);
    ASSERT_TRUE(links.isAchieveOpen && links.isAchieveOpen());
    links.showAchieveView();
    for (int i = 0; i < 5; ++i) app.Frame(STEP);
    engine::Node* view = app.FindNode("Canvas/UI/AchieveView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ActiveSelf());
    auto* row =
        app.FindNode("Canvas/UI/AchieveView/List/Row0")->GetComponent<Tessaroo::AchieveItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->btnGet->GetNode()->ActiveSelf()) << "25 of 20: claimable";
    auto* other =
        app.FindNode("Canvas/UI/AchieveView/List/Row1")->GetComponent<Tessaroo::AchieveItem>();
    EXPECT_TRUE(other->btnGo->GetNode()->ActiveSelf());
    // Taken before the claim, so the last expectation can demand a gain of exactly one reward.
    const int gold = app.Extension<Tessaroo::UserData>().Gold();
    // The first press locks the row and starts the wait; the level doesn't rise yet. No frame runs
    // between the two presses, so the lock has to hold at once.
    row->OnGet();
    row->OnGet();  // locked: a second press pays nothing
    EXPECT_TRUE(row->IsLocked());
    for (int i = 0; i < 80; ++i) app.Frame(STEP);  // 1.33 s
    EXPECT_EQ(AchieveManager::Instance(app).GetAchieveLevel(0), 0);
    // Makes 100 frames in all, about 1.67 s, so the wait is over and the row is unlocked again.
    for (int i = 0; i < 20; ++i) app.Frame(STEP);  // past 1.5 s
    EXPECT_EQ(AchieveManager::Instance(app).GetAchieveLevel(0), 1);
    EXPECT_EQ(app.Store().GetInt("Achieve_Cur_Level0", 0), 1);
    EXPECT_FALSE(row->IsLocked());
    // Level 1 asks for 50, so a progress of 25 no longer meets the target and the row changes from
    // its get button to its go button.
    EXPECT_TRUE(row->btnGo->GetNode()->ActiveSelf()) << "25 of 50 now";
    EXPECT_EQ(app.Extension<Tessaroo::UserData>().Gold(),
              gold + AchieveManager::Instance(app).GetAchieveByID(0)->reward);
}

}  // namespace
