#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/NumberTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class App;

// Makes and drives every tween of the app. App::Frame calls Update after
// behaviours, tasks and delayed calls; durations are seconds of game time.
// Tweens made or restarted during a frame start on the next one. Node tweens
// write local fields (position, euler angles, scale, alpha) and hold only the
// node's life token, so a freed node stops them safely.
class TweenManager {
public:
    explicit TweenManager(App& app);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    void Update(float deltaTime);

    TweenPtr Move(Node* node, Vec3 to, float duration);
    TweenPtr MoveX(Node* node, float x, float duration);
    TweenPtr MoveY(Node* node, float y, float duration);
    TweenPtr MoveZ(Node* node, float z, float duration);
    TweenPtr Scale(Node* node, Vec3 to, float duration);
    TweenPtr Scale(Node* node, float uniform, float duration);
    // Euler angles in degrees, each axis on its own: -360 turns a full circle.
    TweenPtr Rotate(Node* node, Vec3 eulerTo, float duration);
    TweenPtr RotateZ(Node* node, float degrees, float duration);
    TweenPtr Fade(Node* node, float alphaTo, float duration);
    // Not tied to a node unless bindTo names one (then it dies with it).
    TweenPtr Number(float from, float to, float duration, std::function<void(float)> setter,
                    Node* bindTo = nullptr);
    SequencePtr Sequence(Node* bindTo = nullptr);
    // A timer on tween time: calls `call` after `seconds`.
    TweenPtr DelayedCall(float seconds, std::function<void()> call, Node* bindTo = nullptr);

    // Kills every tween targeting the node (those inside a sequence leave
    // their sequence running without them); answers how many.
    int Kill(const Node* node, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Node* node) const;
    // Tweens playing or paused, not counting completed ones kept for Restart.
    std::size_t ActiveCount() const;
    // Seconds of game time before any tween next changes something or runs a
    // callback: 0 when one animates on the next frame (or was just made),
    // infinity when none plays.
    double QuietFor() const;

private:
    friend class Tween;

    std::uint64_t CurrentFrame() const;
    void Enlist(TweenPtr tween);
    TweenPtr AddNodeTween(Node* node, NodeProperty property, unsigned axes, Vec3 to,
                          float duration);
    void Compact();
    template <class Visit>
    void ForEachTopLevel(Visit visit);

    App& _app;
    std::vector<TweenPtr> _running;
    std::vector<TweenPtr> _pending;           // made or restarted since the last update began
    std::vector<std::weak_ptr<Tween>> _kept;  // completed, auto-kill off
    std::vector<TweenPtr> _scratch;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace engine
