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
// while shown. Builds its nodes the first time it wakes.
class AdOverlay : public engine::Behaviour {
public:
    static constexpr int LAYER = 20;
    static constexpr float CAMERA_DEPTH = 100;
    static constexpr float ORTHOGRAPHIC_SIZE = 640;
    static constexpr const char* CLOSE_OPERATION = "CloseAd";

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

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Build();
    void Open(const char* title);
    void ShowRemaining();

    engine::Node* _panel = nullptr;
    engine::Node* _close = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _countdown = nullptr;
    bool _showing = false;
    bool _counting = false;
    double _remaining = 0;
    std::function<void()> _onRewarded;
    std::function<void()> _onClosed;
};

}  // namespace Tessaroo
