#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class App;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The full-screen picture of a simulated interstitial or rewarded video,
// drawn by its own camera above every other one and swallowing every touch
// while shown: the game's own advertisement on a wooden board that fits the
// window, and a close button in the window's corner. A rewarded video shows
// its progress, says when the reward is earned and closes itself
// REWARDED_CLOSE_DELAY later. Builds its nodes the first time it wakes.
class AdOverlay : public engine::Behaviour {
public:
    static constexpr int LAYER = 20;
    static constexpr float CAMERA_DEPTH = 100;
    static constexpr float ORTHOGRAPHIC_SIZE = 640;
    static constexpr const char* CLOSE_OPERATION = "CloseAd";
    // Long enough to read "Reward earned", short enough not to wait for.
    static constexpr double REWARDED_CLOSE_DELAY = 1.5;

    AdOverlay();

    // A persistent top-level node carrying the overlay.
    static AdOverlay& Create(engine::App& app);

    void ShowInterstitial(std::function<void()> onClosed);
    // `onRewarded` runs when the countdown runs out; closing first skips it.
    void ShowRewarded(double seconds, std::function<void()> onRewarded,
                      std::function<void()> onClosed);
    // The close button's operation; nothing while hidden.
    void Close();

    bool IsShowing() const { return _showing; }
    double RemainingSeconds() const { return _remaining; }
    engine::Node* Panel() const { return _panel; }
    engine::Node* CloseButton() const { return _close; }
    engine::Text* CountdownText() const { return _countdown; }

    // The rewarded video counts down on the frames, then its closing delay.
    bool NeedsFrames() const override { return _showing && (_counting || _closeIn >= 0); }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Build();
    void BuildPromo(engine::Node& board);
    void Open(const char* title, bool rewarded);
    void ShowRemaining();

    engine::Node* _panel = nullptr;
    engine::Node* _board = nullptr;
    engine::Node* _close = nullptr;
    engine::Node* _progress = nullptr;
    engine::Node* _progressFill = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _hint = nullptr;
    engine::Text* _countdown = nullptr;
    bool _showing = false;
    bool _counting = false;
    double _length = 0;
    double _remaining = 0;
    double _closeIn = -1;  // after the reward: seconds until it closes itself
    std::function<void()> _onRewarded;
    std::function<void()> _onClosed;
};

}  // namespace Tessaroo
