#include "SimTasks.h"

#include <utility>

#include "game/rewards/TaskPicker.h"
#include "game/rewards/TaskProgress.h"

namespace Tessaroo {

TaskTally SimTasks::Play(const std::vector<SimDrop>& drops, engine::Random& random,
                         std::vector<long long>& byTask) const {
    TaskTally tally;
    // Past the new player's script: the first task from 0-2, the second from 3-4, then random.
    TaskPickContext context{TaskPicker::SCRIPT_ROUNDS, 0, false, _bestScore};
    int id = TaskPicker::BuildTask(_table, context, -1, random);
    int progress = 0;
    int paying = 0;
    for (const SimDrop& drop : drops) {
        if (paying > 0) {
            --paying;
            continue;
        }
        // The game's order: the line counts while clearing, then the points, then the chain.
        std::pair<TaskType, int> events[5];
        int count = 0;
        if (drop.lines >= 4) events[count++] = {TaskType::LINES4, 1};
        if (drop.lines >= 3) events[count++] = {TaskType::LINES3, 1};
        if (drop.lines >= 2) events[count++] = {TaskType::LINES2, 1};
        events[count++] = {TaskType::POINT, drop.points};
        events[count++] = {TaskType::COMBO, drop.lines > 0 ? 1 : 0};
        for (int e = 0; e < count; ++e) {
            const TaskItemData& task = _table[static_cast<std::size_t>(id)];
            const auto [type, value] = events[e];
            const bool set = type == TaskType::COMBO && drop.lines <= 0;
            progress = TaskProgress::Next(&task, false, progress, type, value, set);
            if (!TaskProgress::Finished(&task, progress)) continue;
            ++tally.completed;
            ++byTask[static_cast<std::size_t>(id)];
            (task.PaysCoins() ? tally.coins : tally.rotates) += task.rewardnum;
            context.index += 1;
            id = TaskPicker::BuildTask(_table, context, id, random);
            progress = 0;
            paying = _payDrops;
            break;  // the rest of this drop falls in the payment
        }
    }
    return tally;
}

}  // namespace Tessaroo
