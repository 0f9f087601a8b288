#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace Tessaroo {

// Where the round reaches subsystems that plug in beside it (the shop, the
// in-round tasks, the rating rules, the trophies, the update reward). Each
// fills its hooks when it is set up; an empty hook means the subsystem is
// not there, and the round hides or disables what would lead to it.
// One per app: app.Extension<RoundLinks>().
struct RoundLinks {
    // Shop popup; `from` is 1 for the shop button, 2 when a turn lacks coins.
    std::function<void(int from)> showShopView;
    // The update-reward popup, opened once at round start when due.
    std::function<void()> showUpdateRewardView;

    // In-round task panel and catalogue.
    std::function<void(bool show)> showTaskPanel;
    std::function<void(bool withAni)> updateTaskUI;
    std::function<void(bool withAni)> updateComboProgress;
    std::function<void()> resetTaskInGame;
    std::function<void(int progress)> setCurTaskInGamePro;
    // Task kinds as the board reports them (BoardTaskType).
    std::function<void(int taskType, int value)> addTaskProgress;
    std::function<void(int taskType, int value)> setTaskProgress;

    // Daily rules: true when a new day began (the score display is reset then).
    std::function<bool()> checkNewDay;
    // Flying reward icons: kind 0 coins, from a point to a node, `count` icons.
    std::function<void(int type, engine::Vec3 from, engine::Node* to, int count)> playCoinAnimation;
    std::function<void()> checkTrophyData;
    // The calendar in its crown-collection mode; it flies `crown` into the
    // day and asks the round for the challenge result at the end.
    std::function<void(engine::Node* crown)> showDateCrownAni;
    // The trophy-complete popup; the round only offers it to a designer's binding.
    std::function<void()> showTrophyCompleteView;
};

}  // namespace Tessaroo
