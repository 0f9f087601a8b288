#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/rewards/FlyingIcon.h"

namespace engine {
class App;
class Camera;
}  // namespace engine

namespace Tessaroo {

// Reward icons that pop up where a reward was earned and fly to the counter
// that takes it: batches of three coins (one icon for a power-up), a batch
// per interval, each resting a moment before it flies. One per scene; the
// one that started last is the app's current one.
class CoinAnimation : public engine::Behaviour {
public:
    static constexpr int TYPE_COIN = 0;
    static constexpr int TYPE_ROTATE = 1;
    static constexpr int MAX_BATCHES = 20;
    static constexpr float COIN_RATE = 0.1f;
    static constexpr float OTHER_RATE = 0.02f;
    static constexpr int COINS_PER_BATCH = 3;
    static constexpr float GROW_SECONDS = 0.3f;
    static constexpr float WAIT_SECONDS = 1.0f;
    static constexpr float LATE_TYPE_WAIT_SECONDS = 0.5f;  // types above 1
    static constexpr float ROTATE_END_SCALE = 0.5f;
    static constexpr float ROTATE_SHRINK_SECONDS = 0.3f;
    static constexpr float MIN_SPEED_FACTOR = 0.1f;

    // Icon template per type ("Prefabs/FlyCoin"), by type number.
    std::vector<std::string> mCoinPrefab;
    float mMoveSpeed = 10;
    // Speed factor over flight progress: keys spread evenly from 0 to 1.
    std::vector<float> mMoveSpeedCurve{1.0f};
    float startRangeOffect = 0.5f;
    // When set, sources are given in this camera's space and are moved into
    // the main camera's world.
    engine::Camera* uiCamera = nullptr;
    engine::Camera* mainCamera = nullptr;

    // Nothing when the scene has no flying icons.
    static void Play(engine::App& app, int type, engine::Vec3 source, engine::Vec3 target,
                     int count);
    static CoinAnimation* Instance(engine::App& app);

    // Ends a running flight and its icons first; count is held to 1..20.
    void BeginAnimation(int type, engine::Vec3 source, engine::Vec3 target, int count);
    void DestroyCoins();

    bool IsPlaying() const { return _playing; }
    int BatchesSpawned() const { return _spawned; }
    int BatchCount() const { return _count; }
    int IconCount() const { return static_cast<int>(coins.size()); }
    const std::vector<FlyingIcon>& Coins() const { return coins; }
    // The curve at a progress, linear between keys; 1 without keys.
    float EvaluateCurve(float progress) const;

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    // Current from its first activation, so a reward on the scene's first frame flies.
    void Awake() override;
    void OnDestroy() override;

private:
    // Advances by the clock's time since the last step; false once done.
    bool Step();
    void SpawnBatch();
    void StopAnimation();

    std::vector<FlyingIcon> coins;
    int corAni = 0;  // the running task, 0 for none
    bool _playing = false;
    int _type = 0;
    engine::Vec3 _source;
    engine::Vec3 _target;
    int _count = 0;
    int _spawned = 0;
    float _rate = COIN_RATE;
    float _spawnTimer = 0;
    double _lastTime = 0;
};

}  // namespace Tessaroo
