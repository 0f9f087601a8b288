#pragma once

#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
class App;
class Node;
class Text;
}  // namespace engine

namespace Tessaroo {

// The result popups' count-up: 0 to the score over a second, whole numbers
// into every text, with the counting sound that stops however it ends.
class ScoreCountUp {
public:
    static constexpr float SECONDS = 1.0f;

    // Stops a running count first. The tween dies with `owner`.
    void Start(engine::App& app, int score, std::vector<engine::Text*> texts, engine::Node* owner);
    void Stop();
    bool IsRunning() const { return _tween && _tween->IsPlaying(); }

private:
    engine::TweenPtr _tween;
};

}  // namespace Tessaroo
