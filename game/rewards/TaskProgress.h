#pragma once

#include "game/rewards/TaskData.h"

namespace Tessaroo {

// How one event moves the current task: only the task's own type counts,
// and nothing counts once the target was reached and the reward is being
// paid. Shared by the game and the designer simulator.
struct TaskProgress {
    // The new progress, or `progress` unchanged when the event does not apply.
    static int Next(const TaskItemData* task, bool paying, int progress, TaskType type, int value,
                    bool set) {
        if (!Applies(task, paying, type)) return progress;
        return set ? value : progress + value;
    }
    static bool Applies(const TaskItemData* task, bool paying, TaskType type) {
        return task && !paying && task->type == static_cast<int>(type);
    }
    static bool Finished(const TaskItemData* task, int progress) {
        return task && progress >= task->condition;
    }
};

}  // namespace Tessaroo
