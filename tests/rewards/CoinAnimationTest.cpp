/*
 * Tests the flight of reward icons from a source point to a target in a small app that holds one
 * CoinAnimation node. Play starts a flight, and stepping the clock by sixtieths of a second then
 * spawns icons in batches, lets them rest for a second and moves them to the target, where they
 * are removed. Because time is stepped by hand, spawn and landing times can be checked almost
 * exactly. Life tokens of the icon nodes show whether an icon still exists without touching its
 * pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/EngineComponents.h"
#include "game/rewards/CoinAnimation.h"
#include "game/shell/GameComponents.h"

namespace {

using Tessaroo::CoinAnimation;

constexpr double STEP = 1.0 / 60;
// Absorbs the rounding that builds up when many steps of 1/60 are added together.
constexpr double EPS = 1e-6;
const engine::Vec3 SOURCE{0, 0, 90};
const engine::Vec3 TARGET{-335, 660, 0};

// Gives each test its own app and animation, so a changed curve, speed or template list does not
// leak into the next test.
struct CoinAnimationTest : ::testing::Test {
    engine::App app{[] {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return config;
    }()};
    CoinAnimation* coins = nullptr;

    void SetUp() override {
        // Component types are registered before any flight, since the icons are built from
        // prefabs.
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        coins = app.SceneRoot().AddChild("CoinAnimation")->AddComponent<CoinAnimation>();
        // The icon type is the index into this list: 0 picks the coin and 1 the rotate icon. A
        // type past the end has no template.
        coins->mCoinPrefab = {"Prefabs/FlyCoin", "Prefabs/FlyRotate"};
        coins->mMoveSpeedCurve = {1.0f};  // a flight of a tenth of a second at speed 10
        app.Frame(STEP);
    }
    double Now() { return app.GetClock().Time(); }
    std::size_t Children() const { return coins->GetNode()->ChildCount(); }
    // Gives up quietly at the limit, so a caller that depends on the flight having ended has to
    // check IsPlaying itself.
    void RunUntilDone(double limit = 5) {
        const double start = Now();
        while (coins->IsPlaying() && Now() - start < limit) app.Frame(STEP);
    }
};

TEST_F(CoinAnimationTest, CountIsHeldToOneToTwentyBatchesOfTheTypesSize) {
    struct Case {
        int type, count, batches, perBatch;
    };
    // Columns are type, requested count, expected batches and icons per batch. Counts of 0 and -4
    // are raised to one batch and 50 is cut to twenty, which for coins makes 20 x 3 = 60 icons.
    const std::vector<Case> cases = {
        {0, 0, 1, 3}, {0, 1, 1, 3}, {0, 2, 2, 3}, {0, 50, 20, 3}, {1, 2, 2, 1}, {1, -4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " count " << c.count);
        CoinAnimation::Play(app, c.type, SOURCE, TARGET, c.count);
        EXPECT_EQ(coins->BatchCount(), c.batches);
        // Counts distinct icons by the ownership behind their life tokens. Node addresses would
        // not do, because a new icon may reuse the memory of one that has landed, while a held
        // weak pointer keeps its control block from being reused.
        std::set<std::weak_ptr<void>, std::owner_less<std::weak_ptr<void>>> made;
        while (coins->IsPlaying()) {
            for (const auto& icon : coins->Coins()) made.insert(icon.life);
            app.Frame(STEP);
        }
        EXPECT_EQ(coins->BatchesSpawned(), c.batches);
        EXPECT_EQ(made.size(), static_cast<std::size_t>(c.batches * c.perBatch));
        // Destroyed nodes leave the tree on a later frame, so one more is run before the children
        // are counted.
        app.Frame(STEP);
        EXPECT_EQ(Children(), 0u) << "every icon is gone once it has landed";
    }
}

TEST_F(CoinAnimationTest, CoinsComeEveryTenthRestASecondThenFlyToTheTarget) {
    CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, SOURCE, TARGET, 3);
    const double start = Now();
    EXPECT_EQ(coins->IconCount(), 3) << "the first batch shows at once";
    std::vector<double> batchTimes{0};
    std::vector<engine::Vec3> popped;
    for (const auto& icon : coins->Coins()) popped.push_back(icon.node->WorldPosition());
    for (const engine::Vec3& p : popped) {
        // The icons pop up scattered around the source, within startRangeOffect on either side in
        // x and y.
        EXPECT_LE(std::abs(p.x - SOURCE.x), coins->startRangeOffect + 1e-4);
        EXPECT_LE(std::abs(p.y - SOURCE.y), coins->startRangeOffect + 1e-4);
    }
    double firstLanding = -1;
    while (coins->IsPlaying() && Now() - start < 3) {
        const int before = coins->BatchesSpawned();
        app.Frame(STEP);
        if (coins->BatchesSpawned() > before) batchTimes.push_back(Now() - start);
        // Three icons per batch should be present until one lands, so the first shortfall marks
        // the first landing.
        if (firstLanding < 0 && coins->IconCount() < 3 * coins->BatchesSpawned())
            firstLanding = Now() - start;
        // The small margin keeps the frame that falls on the one-second mark, where movement may
        // begin, out of the resting check.
        if (Now() - start < 1.0 - EPS) {
            // Still resting: the first batch has not moved.
            for (std::size_t i = 0; i < popped.size(); ++i) {
                EXPECT_EQ(coins->Coins()[i].node->WorldPosition(), popped[i]);
            }
        }
    }
    // Fatal, because the lines below index the second and third entries.
    ASSERT_EQ(batchTimes.size(), 3u);
    EXPECT_NEAR(batchTimes[1], 0.1, EPS);
    EXPECT_NEAR(batchTimes[2], 0.2, EPS);
    // A second's rest, then six steps of 10 × 1/60 of the way.
    EXPECT_NEAR(firstLanding, 1.0 + 6 * STEP, EPS);
    // Batch three appears at 0.2 s, rests until 1.2 s and then needs the same six steps, so the
    // flight ends at about 1.3 s.
    EXPECT_NEAR(Now() - start, 1.2 + 6 * STEP, EPS) << "the last batch lands a fifth later";
    EXPECT_FALSE(coins->IsPlaying());
}

TEST_F(CoinAnimationTest, IconsTravelTheStraightLineAndTheCurveSetsTheirPace) {
    coins->mMoveSpeedCurve = {0.0f, 1.0f};  // starts on the 0.1 floor, speeds up
    CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, SOURCE, TARGET, 1);
    // Read before the rest ends: this is the scattered position the straight line starts from, not
    // the source point itself.
    const engine::Vec3 start = coins->Coins()[0].node->WorldPosition();
    engine::Node* icon = coins->Coins()[0].node;
    while (Now() < 1.0 + 2 * STEP) app.Frame(STEP);
    float lastProgress = 0;
    double landedAfter = 0;
    const double flightStart = Now();
    while (coins->IconCount() > 0 && Now() - flightStart < 3) {
        const engine::Vec3 p = icon->WorldPosition();
        // On the segment from where it popped up to the target.
        const float t = (p.y - start.y) / (TARGET.y - start.y);
        EXPECT_NEAR(p.x, start.x + (TARGET.x - start.x) * t, 1e-2);
        EXPECT_GE(t, lastProgress - 1e-5f);
        lastProgress = t;
        // The frame runs after the position was read and the loop rechecks the icon count, so the
        // node pointer is not used once the icon has landed.
        app.Frame(STEP);
        landedAfter = Now() - flightStart;
    }
    EXPECT_GT(lastProgress, 0.5f);
    // Slower than the flat curve's tenth, but the floor keeps it going.
    EXPECT_GT(landedAfter, 0.2);
    EXPECT_LT(landedAfter, 1.0);
}

TEST_F(CoinAnimationTest, RotateIconsComeFasterAndShrinkAsTheyFly) {
    coins->mMoveSpeed = 1;  // a second's flight, to watch it shrink
    CoinAnimation::Play(app, CoinAnimation::TYPE_ROTATE, SOURCE, TARGET, 4);
    const double start = Now();
    while (coins->BatchesSpawned() < 4) app.Frame(STEP);
    // Due at 0, 0.02, 0.04 and 0.06 s: each on the first frame at or after it.
    EXPECT_NEAR(Now() - start, 4 * STEP, EPS);
    EXPECT_EQ(coins->IconCount(), 4);
    while (Now() - start < 1.0 + 3 * STEP) app.Frame(STEP);
    engine::Node* first = coins->Coins()[0].node;
    const float before = first->localScale.x;
    // At speed 1 these frames cover only a few sixtieths of the way, so the icon is still flying
    // and its pointer still valid. Its scale may shrink to half and no further.
    for (int i = 0; i < 3; ++i) app.Frame(STEP);
    EXPECT_LT(first->localScale.x, before);
    EXPECT_GE(first->localScale.x, 0.5f - 1e-4f);
}

TEST_F(CoinAnimationTest, ANewFlightRemovesTheOldIconsAtOnce) {
    CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, SOURCE, TARGET, 2);
    for (int i = 0; i < 10; ++i) app.Frame(STEP);
    std::vector<std::weak_ptr<void>> old;
    for (const auto& icon : coins->Coins()) old.push_back(icon.life);
    // Ten frames are about 0.17 s, enough for the batches at 0 and 0.1 s: two of three coins.
    ASSERT_EQ(old.size(), 6u);
    CoinAnimation::Play(app, CoinAnimation::TYPE_ROTATE, SOURCE, TARGET, 1);
    EXPECT_EQ(coins->IconCount(), 1);
    EXPECT_EQ(coins->BatchCount(), 1);
    // The old icons leave the list inside Play, but their nodes are freed during the next frame.
    app.Frame(STEP);
    for (const auto& life : old) EXPECT_TRUE(life.expired());
    EXPECT_EQ(Children(), 1u);
}

TEST_F(CoinAnimationTest, PlayWithoutAnAnimationInTheSceneDoesNothing) {
    engine::App bare{engine::AppConfig{}};
    EXPECT_EQ(CoinAnimation::Instance(bare), nullptr);
    CoinAnimation::Play(bare, 0, SOURCE, TARGET, 2);
    bare.Frame(STEP);

    EXPECT_EQ(CoinAnimation::Instance(app), coins);
    // Destroying the node has to clear the instance that Play looks up, or the call below would
    // reach a component that no longer exists.
    coins->GetNode()->Destroy();
    app.Frame(STEP);
    EXPECT_EQ(CoinAnimation::Instance(app), nullptr) << "unregistered when destroyed";
    CoinAnimation::Play(app, 0, SOURCE, TARGET, 2);
    app.Frame(STEP);
}

TEST_F(CoinAnimationTest, DestroyedMidFlightTakesItsIconsAlong) {
    CoinAnimation::Play(app, CoinAnimation::TYPE_COIN, SOURCE, TARGET, 5);
    // About 0.33 s: four of the five batches are out and the last is still due, so icons and a
    // pending spawn both exist when the node is destroyed.
    for (int i = 0; i < 20; ++i) app.Frame(STEP);
    std::vector<std::weak_ptr<void>> icons;
    for (const auto& icon : coins->Coins()) icons.push_back(icon.life);
    ASSERT_FALSE(icons.empty());
    coins->GetNode()->Destroy();
    app.Frame(STEP);
    for (const auto& life : icons) EXPECT_TRUE(life.expired());
    // Runs past the time of the missing batch, so that a spawn left behind would show itself.
    for (int i = 0; i < 60; ++i) app.Frame(STEP);
}

TEST_F(CoinAnimationTest, AMissingIconTemplateIsReportedNotFatal) {
    coins->mCoinPrefab = {"Prefabs/NoSuchCoin"};
    app.Extension<engine::Log>().Capture();
    CoinAnimation::Play(app, 0, SOURCE, TARGET, 2);
    RunUntilDone();
    const std::string err = app.Extension<engine::Log>().Captured();
    EXPECT_NE(err.find("Prefabs/NoSuchCoin"), std::string::npos) << err;
    // The flight still comes to its end without icons. If it stayed in the playing state, code
    // that waits for it would wait forever.
    EXPECT_FALSE(coins->IsPlaying());
    CoinAnimation::Play(app, 5, SOURCE, TARGET, 1);  // a type without a template
    RunUntilDone();
    EXPECT_EQ(Children(), 0u);
}

}  // namespace
