/*
 * Fills the hooks through which start-up, the home screen and the round reach tasks, achievements
 * and the update reward. Panel hooks go through OnPanel and do nothing without a task panel, while
 * the hooks for reset and progress go to the manager directly and work without one. The home and
 * round lambdas keep a reference to the app, so the app must outlive them.
 */
#include "game/rewards/TaskLinks.h"

#include "engine/core/App.h"
#include "game/rewards/AchieveManager.h"
#include "game/rewards/AchieveView.h"
#include "game/rewards/TaskInGame.h"
#include "game/rewards/TaskManager.h"
#include "game/rewards/UpdateRewardView.h"
#include "game/round/RoundLinks.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/StartupLinks.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

namespace {

TaskManager& Tasks(engine::App& app) {
    TaskManager& manager = TaskManager::Instance(app);
    manager.EnsureLoaded();
    return manager;
}

template <class Call>
void OnPanel(engine::App& app, Call call) {
    // Tasks loads the table first if needed, so even a call that finds no panel may read the
    // resource and throw on a bad table.
    if (TaskInGame* panel = Tasks(app).Panel()) call(*panel);
}

}  // namespace

void LinkTasks(engine::App& app) {
    StartupLinks& startup = app.Extension<StartupLinks>();
    // Loading here at start-up means the EnsureLoaded calls made later through Tasks find the
    // table ready.
    startup.initTasks = [](engine::App& started) { TaskManager::Instance(started).LoadTaskData(); };
    startup.parseAchievements = [](engine::App& started) {
        AchieveManager::Instance(started).LoadAchieveData();
    };
    HomeLinks& home = app.Extension<HomeLinks>();
    home.isAchieveOpen = [&app] { return AchieveManager::IsOpen(app); };
    home.showAchieveView = [&app] {
        UIManager* manager = UIManager::Instance(app);
        // Asked again at the moment of the call, so the view stays shut even if the caller did not
        // check isAchieveOpen.
        if (!manager || !AchieveManager::IsOpen(app)) return;
        manager->ShowView<AchieveView>(UIType::AchieveView, [](AchieveView& view) { view.Open(); });
    };

    RoundLinks& round = app.Extension<RoundLinks>();
    round.showTaskPanel = [&app](bool show) {
        OnPanel(app, [show](TaskInGame& panel) { show ? panel.Show() : panel.Hide(); });
    };
    round.updateTaskUI = [&app](bool withAni) {
        OnPanel(app, [withAni](TaskInGame& panel) { panel.UpdateUI(withAni); });
    };
    round.updateComboProgress = [&app](bool withAni) {
        OnPanel(app, [withAni](TaskInGame& panel) { panel.UpdateComboProgress(withAni); });
    };
    round.resetTaskInGame = [&app] { Tasks(app).ResetTaskInGame(); };
    round.setCurTaskInGamePro = [&app](int progress) { Tasks(app).SetCurTaskInGamePro(progress); };
    round.addTaskProgress = [&app](int type, int value) {
        Tasks(app).AddTaskProgress(type, value);
    };
    round.setTaskProgress = [&app](int type, int value) {
        Tasks(app).SetTaskProgress(type, value);
    };
    round.showUpdateRewardView = [&app] {
        if (UIManager* manager = UIManager::Instance(app)) {
            manager->ShowView<UpdateRewardView>(UIType::UpdateRewardView,
                                                [](UpdateRewardView& view) { view.Open(); });
        }
    };
}

}  // namespace Tessaroo
