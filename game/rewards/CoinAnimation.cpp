/*
 * Flies batches of reward icons from a source to a target. Awake puts the player in a per-app
 * slot, Play looks it up there, and BeginAnimation clears the last run, sets up the new one and
 * starts a task around Step. Step moves the icons by clock time, spawns the batches that have come
 * due and ends the task when nothing is left to spawn or fly.
 */
#include "game/rewards/CoinAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <iostream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/TweenManager.h"

namespace Tessaroo {

namespace {

// The app's current flying-icon player: one slot per app, not a global.
struct CurrentCoinAnimation {
    CoinAnimation* animation = nullptr;
};

// Absorbs the rounding of summed fixed steps.
constexpr float TIME_EPSILON = 1e-5f;

}  // namespace

// Null before a player has woken, and again after the current one is destroyed.
CoinAnimation* CoinAnimation::Instance(engine::App& app) {
    if (!app.HasExtension<CurrentCoinAnimation>()) return nullptr;
    return app.Extension<CurrentCoinAnimation>().animation;
}

void CoinAnimation::Play(engine::App& app, int type, engine::Vec3 source, engine::Vec3 target,
                         int count) {
    if (CoinAnimation* animation = Instance(app)) {
        animation->BeginAnimation(type, source, target, count);
    }
}

void CoinAnimation::DescribeFields(engine::FieldSet& fields) {
    fields.Field("mCoinPrefab", mCoinPrefab);
    fields.Field("mMoveSpeed", mMoveSpeed);
    fields.Field("mMoveSpeedCurve", mMoveSpeedCurve);
    fields.Field("startRangeOffect", startRangeOffect);
    fields.Wire("uiCamera", uiCamera);
    fields.Wire("mainCamera", mainCamera);
}

void CoinAnimation::Awake() {
    GetApp().Extension<CurrentCoinAnimation>().animation = this;
}

void CoinAnimation::OnDestroy() {
    StopAnimation();
    DestroyCoins();
    auto& current = GetApp().Extension<CurrentCoinAnimation>();
    // A newer player may hold the slot by now; clearing it regardless would cut that one off from
    // Play.
    if (current.animation == this) current.animation = nullptr;
}

float CoinAnimation::EvaluateCurve(float progress) const {
    if (mMoveSpeedCurve.empty()) return 1.0f;
    if (mMoveSpeedCurve.size() == 1) return mMoveSpeedCurve.front();
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // With keys 0.5, 1 and 2, progress 0.75 falls at 1.5, halfway between the last two, and gives
    // 1.5. At progress 1 there is no next key to blend with, so the last one is returned.
    const float at = t * static_cast<float>(mMoveSpeedCurve.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    if (low + 1 >= mMoveSpeedCurve.size()) return mMoveSpeedCurve.back();
    const float blend = at - static_cast<float>(low);
    return mMoveSpeedCurve[low] + (mMoveSpeedCurve[low + 1] - mMoveSpeedCurve[low]) * blend;
}

void CoinAnimation::BeginAnimation(int type, engine::Vec3 source, engine::Vec3 target, int count) {
    StopAnimation();
    DestroyCoins();
    _type = type;
    _count = std::clamp(count, 1, MAX_BATCHES);
    _rate = type == TYPE_COIN ? COIN_RATE : OTHER_RATE;
    _source = source;
    if (uiCamera && mainCamera) {
        // The point passes through screen space from one camera to the other, and its own z is put
        // back afterwards.
        const engine::Vec2 screen = uiCamera->WorldToScreenPoint(source);
        _source = mainCamera->ScreenToWorldPoint(screen);
        _source.z = source.z;
    }
    _target = target;
    _spawned = 0;
    _spawnTimer = 0;
    _playing = true;
    // Set before the first Step so that its delta is 0; otherwise the time since the last run
    // would release several batches at once.
    _lastTime = GetApp().GetClock().Time();
    // The first batch shows on the frame of the reward.
    Step();
    corAni = StartTask([this](float) { return Step(); });
}

bool CoinAnimation::Step() {
    const double now = GetApp().GetClock().Time();
    const auto delta = static_cast<float>(now - _lastTime);
    _lastTime = now;

    // Runs backward so that an erase does not shift the icons still to be visited.
    for (std::size_t i = coins.size(); i-- > 0;) {
        FlyingIcon& icon = coins[i];
        if (icon.life.expired()) {
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (icon.waitTimeFly > TIME_EPSILON) {
            icon.waitTimeFly -= delta;
            continue;
        }
        if (_type == TYPE_ROTATE && !icon.shrinking) {
            icon.shrinking = true;
            GetApp().Tweens().Kill(icon.node);
            GetApp().Tweens().Scale(icon.node, ROTATE_END_SCALE, ROTATE_SHRINK_SECONDS);
        }
        icon.node->SetWorldPosition(
            engine::Vec3::Lerp(icon.startPos, icon.targetPos, icon.mMoveProgress));
        // The floor on the factor keeps an icon moving where the curve is 0. At speed 10 and
        // factor 1, a step of 0.02 seconds adds 0.2, so a flight takes five such steps.
        icon.mMoveProgress +=
            std::max(EvaluateCurve(icon.mMoveProgress), MIN_SPEED_FACTOR) * mMoveSpeed * delta;
        if (icon.mMoveProgress >= 1.0f - TIME_EPSILON) {
            icon.node->Destroy();
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // After the flights, so a new icon rests its full time from the next frame.
    if (_spawned < _count) {
        _spawnTimer -= delta;
        // A long frame catches up here: with 0.1 left on the timer, a rate of 0.1 and a delta of
        // 0.25, two batches spawn and 0.05 remains.
        while (_spawned < _count && _spawnTimer <= TIME_EPSILON) {
            SpawnBatch();
            ++_spawned;
            _spawnTimer += _rate;
        }
    }

    if (_spawned >= _count && coins.empty()) {
        _playing = false;
        corAni = 0;
        return false;
    }
    return true;
}

// Step counts the batch even when this returns early, so a type without a prefab or a failed load
// still lets the run come to its end.
void CoinAnimation::SpawnBatch() {
    if (_type < 0 || static_cast<std::size_t>(_type) >= mCoinPrefab.size()) return;
    engine::App& app = GetApp();
    const int icons = _type == TYPE_ROTATE ? 1 : COINS_PER_BATCH;
    const float wait = _type > TYPE_ROTATE ? LATE_TYPE_WAIT_SECONDS : WAIT_SECONDS;
    for (int i = 0; i < icons; ++i) {
        engine::Node* node = nullptr;
        try {
            node =
                engine::Instantiate(app, mCoinPrefab[static_cast<std::size_t>(_type)], GetNode());
        } catch (const std::exception& error) {
            app.Extension<engine::Log>().Write(std::string("CoinAnimation: ") + error.what());
            return;
        }
        if (!node) return;
        engine::Random& random = app.GetRandom();
        const engine::Vec3 offset{random.Range(-startRangeOffect, startRangeOffect),
                                  random.Range(-startRangeOffect, startRangeOffect), 0};
        FlyingIcon icon;
        icon.node = node;
        icon.life = node->LifeToken();
        icon.startPos = _source + offset;
        icon.targetPos = _target;
        icon.waitTimeFly = wait;
        node->SetWorldPosition(icon.startPos);
        node->localScale = {0, 0, 0};
        app.Tweens().Scale(node, 1.0f, GROW_SECONDS)->SetEase(engine::Ease::OutBack);
        coins.push_back(icon);
    }
}

// Leaves the icons in place, which is why both callers follow it with DestroyCoins.
void CoinAnimation::StopAnimation() {
    if (corAni != 0) StopTask(corAni);
    corAni = 0;
    _playing = false;
}

void CoinAnimation::DestroyCoins() {
    // The token is tested first because the node pointer may no longer be valid once it has
    // expired.
    for (FlyingIcon& icon : coins)
        if (!icon.life.expired() && !icon.node->IsDestroyed()) icon.node->Destroy();
    coins.clear();
}

}  // namespace Tessaroo
