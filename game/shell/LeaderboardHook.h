#pragma once

#include <functional>

namespace Tessaroo {

// Where the settings popup's leaderboard button goes: the game services set
// `show` (app.Extension<LeaderboardHook>()); unset, the button does nothing
// but click. `from` is 0 on the home screen and 1 in a round.
struct LeaderboardHook {
    std::function<void(int from)> show;
};

}  // namespace Tessaroo
