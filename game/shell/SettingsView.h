#pragma once

#include <string_view>
#include <unordered_map>

#include "game/board/WoodConfig.h"
#include "game/shell/BaseView.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

class SpriteSwitcher;

// The settings popup, from the home screen or a round: the sound and music
// switches, replay (in a round only), home, the leaderboard and rating.
class SettingsView : public BaseView {
public:
    // Seconds from the closing door to the replay.
    static constexpr double REPLAY_DELAY = 1.5;
    // A replay within these (moves, points) shows no interstitial, but arms the next one.
    static constexpr int EARLY_REPLAY_STEPS = 2;
    static constexpr int EARLY_REPLAY_SCORE = 18;

    engine::Node* imgSoundOn = nullptr;
    engine::Node* imgSoundOff = nullptr;
    SpriteSwitcher* changeSound = nullptr;  // sprite 0 on, 1 off
    engine::Node* imgMusicOn = nullptr;
    engine::Node* imgMusicOff = nullptr;
    SpriteSwitcher* changeMusic = nullptr;  // sprite 0 on, 1 off
    engine::Node* GoBtnReplay = nullptr;
    engine::Text* txtVersion = nullptr;

    SettingsView();

    void DescribeFields(engine::FieldSet& fields) override;

    using BaseView::Open;
    // Replay and home show only when !isHome.
    void Open(bool isHome);
    // Hides (the view is kept), then the click.
    void Close() override;

    void OnSound();
    void OnMusic();
    void OnBack();
    void OnClickReplay();
    void OnRank();
    void OnScore();
    void OnHome();

    // "replay_challenge" in a challenge round, else "replay_classic".
    static std::string_view ReplayPlacement(WoodConfig::GameType gameType);

private:
    // Both switches show their stored state.
    void UpdateSwitchFaces();
    // Restart now, or after an interstitial when the round got far enough.
    void ReplayWithAd();
    bool InHomeScene();
    void PlayClick();
    // Shows the buttons that can act where the popup opened, one under the other.
    void StackButtons(bool isHome);

    // The panel and its column of wide buttons as laid out with all three shown.
    static constexpr float PANEL_HEIGHT = 820;
    static constexpr float FIRST_ROW_Y = -20;
    static constexpr float ROW_SPACING = 120;
    static constexpr float VERSION_BELOW_ROW = 95;
    // Each child's height in the full layout, so reopening elsewhere starts from it.
    std::unordered_map<const engine::Node*, float> _restPositions;
};

}  // namespace Tessaroo
