#pragma once

#include <string>

namespace engine {
class App;
}

namespace Tessaroo {

// What both revive popups share: the analytics label of the round's mode.
struct RevivePopup {
    static constexpr const char* CLASSIC_LABEL = "game_classic_revive";
    static constexpr const char* CHALLENGE_LABEL = "game_challenge_revive";
    static constexpr double FAIL_DELAY = 0.1;

    static bool IsChallenge(engine::App& app);
    static std::string Label(engine::App& app);
};

}  // namespace Tessaroo
