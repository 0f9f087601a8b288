#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "game/rewards/TaskData.h"
#include "game/rewards/TaskPicker.h"

namespace engine {
class App;
}

namespace Tessaroo {

class TaskInGame;

// The in-round task: the table, the current task, its progress and its
// place in the round, mirrored in the store so a resumed round continues
// it. One per app (app.Extension<TaskManager>()).
//
// A completed task is settled at once: the reward goes into the player's
// balance and the next task is chosen and stored in the same moment, while
// the panel spends 2 s showing the payment. A quit at any point of those
// 2 s therefore neither loses the reward nor pays it again on resume.
class TaskManager {
public:
    explicit TaskManager(engine::App& app);
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    static TaskManager& Instance(engine::App& app);

    // Reads "taskType" and checks it, then InitTask. A missing, malformed or
    // unsound table throws engine::ResourceError naming the file. Later
    // calls do nothing.
    void LoadTaskData();
    bool IsLoaded() const { return _loaded; }
    // Loads the stored task (a scene started without the loading scene).
    void EnsureLoaded();

    void InitTask();
    void ResetTaskInGame();
    void CreateTaskInGame();
    void BuildTask(int lastID);
    int GetNewIDByRandomForNewPlayer(int lastID);
    int GetNewIDByRandom(int lastID);

    const TaskItemData* GetTaskCur() const { return GetTaskByID(_curTaskInGameID); }
    const TaskItemData* GetTaskByID(int id) const;
    bool IsTaskFinished() const;

    void AddTaskProgress(int taskType, int value);
    void SetTaskProgress(int taskType, int value);

    int CurTaskInGameID() const { return _curTaskInGameID; }
    void SetCurTaskInGameID(int value);
    int CurTaskInGamePro() const { return _curTaskInGamePro; }
    void SetCurTaskInGamePro(int value);
    int CurTaskInGameIndex() const { return _curTaskInGameIndex; }
    void SetCurTaskInGameIndex(int value);

    // Set from the completion until the panel has shown the payment.
    bool hasGotRewardCur = false;
    // The panel ends the payment (or dies during it).
    void EndPayment() { hasGotRewardCur = false; }

    // The task panel of the running game scene, or none.
    TaskInGame* Panel() const;

    std::vector<TaskItemData> TaskInGameList;

private:
    void Progress(int taskType, int value, bool set);
    void Complete(TaskInGame& panel);
    void Grant(const TaskItemData& task);
    TaskPickContext Context();
    void WriteStored(std::string_view key, int& field, int value);

    engine::App& _app;
    // Draws of their own: choosing a task leaves the dealer's sequence alone.
    engine::Random _random;
    bool _loaded = false;
    int _curTaskInGameID = -1;
    int _curTaskInGamePro = 0;
    int _curTaskInGameIndex = 0;
    std::optional<int> _bestScore;  // read once a process
};

}  // namespace Tessaroo
