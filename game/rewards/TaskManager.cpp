/*
 * Keeps the round's current task and turns reported events into progress, rewards and the next
 * task. Events enter through AddTaskProgress or SetTaskProgress and meet in Progress, which stores
 * the new value, refreshes the panel and calls Complete when the task is finished. Complete picks
 * and stores the next task, pays, commits and then starts the panel's show. After loading, the id,
 * progress and index are changed through WriteStored, so memory and store stay in step.
 */
#include "game/rewards/TaskManager.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CheckedTable.h"
#include "game/rewards/TaskInGame.h"
#include "game/rewards/TaskProgress.h"
#include "game/round/GameScene.h"

namespace Tessaroo {

namespace {

constexpr std::uint64_t STREAM = 0x7a5c3e1f9b2d4861ULL;

}  // namespace

TaskManager::TaskManager(engine::App& app) : _app(app), _random(app.Seed() ^ STREAM) {}

TaskManager& TaskManager::Instance(engine::App& app) {
    return app.Extension<TaskManager>();
}

void TaskManager::LoadTaskData() {
    if (_loaded) return;
    TaskInGameList =
        ReadCheckedTable<TaskData>(_app.GetResources(), TaskData::RESOURCE_NAME, TaskData::Parse)
            .taskInGameList;
    // Set after the read, so a table that throws leaves the manager unloaded and the next call
    // tries again.
    _loaded = true;
    InitTask();
}

void TaskManager::EnsureLoaded() {
    if (!_loaded) LoadTaskData();
}

void TaskManager::InitTask() {
    engine::KeyValueStore& store = _app.Store();
    // Assigned directly, since these values come from the store. The default of -1 marks a store
    // without a task and leads to the reset below.
    _curTaskInGameID = store.GetInt(LocalConfig::Task_IN_GAME_ID, -1);
    _curTaskInGamePro = store.GetInt(LocalConfig::Task_IN_GAME_PRO, 0);
    _curTaskInGameIndex = store.GetInt(LocalConfig::Task_IN_GAME_INDEX, 0);
    // An id the table no longer has (a shorter table after an update) starts afresh too.
    if (_curTaskInGameID < 0 || !GetTaskCur()) ResetTaskInGame();
}

void TaskManager::ResetTaskInGame() {
    hasGotRewardCur = false;
    // Progress and index are set before BuildTask, because Context reads the index: 0 stands for
    // the first task of a round.
    SetCurTaskInGamePro(0);
    SetCurTaskInGameIndex(0);
    BuildTask(-1);
}

void TaskManager::CreateTaskInGame() {
    hasGotRewardCur = false;
    SetCurTaskInGamePro(0);
    // Raised before the pick, which depends on it: going from 0 to 1, a player outside the script
    // draws from tasks 3 and 4.
    SetCurTaskInGameIndex(_curTaskInGameIndex + 1);
    BuildTask(_curTaskInGameID);
}

TaskPickContext TaskManager::Context() {
    const UserData& data = _app.Extension<UserData>();
    // Kept from the first call on, so a new record set in this process does not open the larger
    // pool until the next start.
    if (!_bestScore) _bestScore = data.ClassicBestScore();
    TaskPickContext context;
    context.finishedClassicRounds = data.RoundClassic() - 1;
    context.index = _curTaskInGameIndex;
    context.newPlayer = _app.Extension<WoodConfig>().isVersionNewPlayer || data.NeedShowGuide();
    context.bestScore = *_bestScore;
    return context;
}

void TaskManager::BuildTask(int lastID) {
    SetCurTaskInGameID(TaskPicker::BuildTask(TaskInGameList, Context(), lastID, _random));
}

int TaskManager::GetNewIDByRandomForNewPlayer(int lastID) {
    return TaskPicker::GetNewIDByRandomForNewPlayer(TaskInGameList, lastID, _random);
}

int TaskManager::GetNewIDByRandom(int lastID) {
    return TaskPicker::GetNewIDByRandom(TaskInGameList, lastID, Context().bestScore, _random);
}

const TaskItemData* TaskManager::GetTaskByID(int id) const {
    if (!TaskPicker::InTable(TaskInGameList, id)) return nullptr;
    return &TaskInGameList[static_cast<std::size_t>(id)];
}

bool TaskManager::IsTaskFinished() const {
    return TaskProgress::Finished(GetTaskCur(), _curTaskInGamePro);
}

void TaskManager::AddTaskProgress(int taskType, int value) {
    Progress(taskType, value, false);
}

void TaskManager::SetTaskProgress(int taskType, int value) {
    Progress(taskType, value, true);
}

void TaskManager::Progress(int taskType, int value, bool set) {
    EnsureLoaded();
    if (_app.Extension<UserData>().NeedShowGuide()) return;
    const TaskItemData* task = GetTaskCur();
    const auto type = static_cast<TaskType>(taskType);
    if (!TaskProgress::Applies(task, hasGotRewardCur, type)) return;
    // Stored before the panel is looked up: without a panel the progress is kept, but completion
    // is not checked in this call.
    SetCurTaskInGamePro(
        TaskProgress::Next(task, hasGotRewardCur, _curTaskInGamePro, type, value, set));
    TaskInGame* panel = Panel();
    if (!panel) return;
    panel->UpdateUI(true);
    if (IsTaskFinished()) Complete(*panel);
}

void TaskManager::Complete(TaskInGame& panel) {
    // A copy, because CreateTaskInGame changes the current id and sets the progress to 0. That
    // call also clears hasGotRewardCur, so the flag can be set only after it.
    const TaskItemData done = *GetTaskCur();
    const int reached = _curTaskInGamePro;
    CreateTaskInGame();
    hasGotRewardCur = true;
    Grant(done);
    // One commit for the reward and the task after it: a killed app keeps
    // both or neither, so the reward is never lost nor paid twice.
    _app.Extension<UserData>().CommitProgress();
    panel.SendReward(done, reached);
}

void TaskManager::Grant(const TaskItemData& task) {
    UserData& data = _app.Extension<UserData>();
    if (task.PaysCoins()) {
        data.AddGold(task.rewardnum);
    } else {
        data.SetProRotate(data.ProRotate() + task.rewardnum);
    }
}

TaskInGame* TaskManager::Panel() const {
    GameScene* round = GameScene::instance(_app);
    if (!round || !round->taskInGame) return nullptr;
    return round->taskInGame->GetComponent<TaskInGame>();
}

void TaskManager::WriteStored(std::string_view key, int& field, int value) {
    // Skipping equal values saves writes. On an empty store a progress of 0 is not written by a
    // reset, and InitTask reads the same 0 as its default.
    if (field == value) return;
    field = value;
    _app.Store().SetInt(key, value);
}

void TaskManager::SetCurTaskInGameID(int value) {
    WriteStored(LocalConfig::Task_IN_GAME_ID, _curTaskInGameID, value);
}

void TaskManager::SetCurTaskInGamePro(int value) {
    WriteStored(LocalConfig::Task_IN_GAME_PRO, _curTaskInGamePro, value);
}

void TaskManager::SetCurTaskInGameIndex(int value) {
    WriteStored(LocalConfig::Task_IN_GAME_INDEX, _curTaskInGameIndex, value);
}

}  // namespace Tessaroo
