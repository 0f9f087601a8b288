#pragma once

#include <functional>

namespace Tessaroo {

// What the home screen reaches in subsystems that plug in beside it (the
// calendar, shop, lucky wheel and leaderboard). Each fills its hook when it is set up; the home
// button of an empty hook is shown disabled. One per app: app.Extension<HomeLinks>().
struct HomeLinks {
    std::function<void()> showDateView;
    std::function<void()> showShopView;
    std::function<void()> showCircleView;
    std::function<void()> showLeaderboard;
    // The achievement list, and whether it is switched on (off unless set).
    std::function<void()> showAchieveView;
    std::function<bool()> isAchieveOpen;
};

}  // namespace Tessaroo
