#pragma once

#include <functional>
#include <memory>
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
    // Plays the rewarded video; exactly one of the two runs, and neither once
    // `life` has expired (the popup is gone). With no video loaded the ad
    // service would answer neither way, so `failed` runs at once.
    static void ShowVideo(engine::App& app, std::weak_ptr<void> life, std::function<void()> watched,
                          std::function<void()> failed);
};

}  // namespace Tessaroo
