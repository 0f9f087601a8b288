/*
 * Tests the prize wheel in two layers: the bare table of sectors and chances, then the view
 * itself, reached through the home screen and run on a virtual clock. The view tests share one
 * path: OpenWheel taps through to the wheel, SpinTo plays the video and fixes the draw by
 * reseeding the app's generator, and frames then run until the prize can be collected. SpinTo uses
 * the view pointer that OpenWheel fills, so OpenWheel has to come first. Gold starts at 300, so an
 * expected balance is 300 plus the drawn coin prize.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/store/KeyValueStore.h"
#include "game/rewards/CircleView.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/WheelPrizes.h"
#include "game/shell/HomeScene.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/util/SoundSink.h"
#include "tests/support/ShopWorld.h"

namespace {

using shoptest::ShopWorld;
using shoptest::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::CircleView;
using Tessaroo::UIType;
using Tessaroo::WheelPrizes;

const std::string WHEEL = "Canvas/UI/CircleView/Panel/";

TEST(WheelPrizesTest, ARollFallsInTheFirstSectorWhoseThresholdIsAboveIt) {
    const WheelPrizes prizes;
    // Pairs of roll and sector placed on both sides of the thresholds. A threshold belongs to the
    // next sector: with a first threshold of 20, roll 19 gives sector 0 and roll 20 already gives
    // sector 1.
    const std::array<std::array<int, 2>, 9> cases = {
        {{0, 0}, {19, 0}, {20, 1}, {44, 1}, {45, 2}, {59, 4}, {60, 5}, {89, 6}, {99, 7}}};
    for (const auto& [roll, sector] : cases) {
        EXPECT_EQ(prizes.SectorForRoll(roll), sector) << "r = " << roll;
    }
}

// 100 000 seeded draws: every sector's share within 0.7 percentage points of
// its chance, more than five standard deviations of a binomial count.
TEST(WheelPrizesTest, DrawsFollowTheTablesChances) {
    const WheelPrizes prizes;
    engine::Random random(20261225);
    constexpr int DRAWS = 100000;
    std::array<int, WheelPrizes::SECTOR_COUNT> counts{};
    for (int i = 0; i < DRAWS; ++i) ++counts[prizes.Draw(random)];
    int below = 0;
    for (int s = 0; s < WheelPrizes::SECTOR_COUNT; ++s) {
        // The table holds cumulative thresholds, so a sector's own chance is its threshold minus
        // the previous one: 20 - 0 gives 0.20 for sector 0, and 45 - 20 gives 0.25 for sector 1.
        const double chance = (prizes.RewardPercentList[s] - below) / 100.0;
        below = prizes.RewardPercentList[s];
        EXPECT_NEAR(static_cast<double>(counts[s]) / DRAWS, chance, 0.007) << "sector " << s;
    }
}

// The painted wheel agrees with the table: sector i, i x 45 degrees clockwise
// from the top of the picture, is teal for rotate power-ups and cream for coins.
TEST(WheelPrizesTest, TheWheelArtShowsEachSectorsKind) {
    std::string error;
    const auto art =
        engine::LoadPng(std::filesystem::path(TESSAROO_RESOURCE_DIR) / "Sprites/wheel.png", error);
    ASSERT_TRUE(art) << error;
    const WheelPrizes prizes;
    // Half the width serves as the centre on both axes, which relies on a square picture.
    const float centre = art->width / 2.0f;
    for (int i = 0; i < WheelPrizes::SECTOR_COUNT; ++i) {
        const float angle = i * WheelPrizes::SECTOR_DEGREES * 3.14159265f / 180;
        // Samples one pixel 200 pixels out from the centre. Sine drives x and minus cosine drives
        // y because rows count downwards, so sector 0 is read straight above the centre and sector
        // 2, at 90 degrees, straight to its right.
        const auto* pixel = art->Pixel(static_cast<int>(centre + 200 * std::sin(angle)),
                                       static_cast<int>(centre - 200 * std::cos(angle)));
        // Teal has more blue than red and cream the reverse, so comparing two channels tells them
        // apart without matching exact colours.
        const bool teal = pixel[2] > pixel[0];
        EXPECT_EQ(teal, prizes.RewardTypeList[i] == WheelPrizes::TYPE_ROTATE) << "sector " << i;
    }
}

// A seed whose next draw lands in `sector`.
std::uint64_t SeedFor(int sector) {
    const WheelPrizes prizes;
    // The search has no upper bound: it ends only for a sector that the table can draw. A fresh
    // generator per seed makes the result hold for the first draw after seeding, and for that one
    // alone.
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random random(seed);
        if (prizes.Draw(random) == sector) return seed;
    }
}

struct CircleViewTest : ::testing::Test {
    ShopWorld world;
    CircleView* view = nullptr;

    // The home screen, a rewarded video loaded, and the wheel opened from its button.
    void OpenWheel(bool videoFirst = true) {
        world.Enter("Home");
        // Time for the rewarded video to load before the wheel opens. Skipping it opens the wheel
        // with no video ready, which is how the loading button is tested.
        if (videoFirst) world.RunFor(1.0);
        world.Tap("OnCircleClick");
        world.RunFor(0.3);
        view = world.Shown<CircleView>(UIType::CircleView);
        // A fatal assertion needs a function that returns void, so this helper stores the view in
        // a field instead of returning it.
        ASSERT_NE(view, nullptr);
    }
    // The video watched to the end with the draw set to `sector`; the spin
    // starts as the video closes.
    double SpinTo(int sector) {
        world.Tap("OnStart");
        EXPECT_TRUE(world.ads->Overlay().IsShowing());
        world.RunFor(5.1);
        // Seeding comes after the video has run and right before the close, because closing starts
        // the spin and the spin takes the next number. Seeded any earlier, another draw from the
        // same generator during the video could shift the result.
        world.app.GetRandom().Seed(SeedFor(sector));
        world.ads->Overlay().Close();
        EXPECT_TRUE(view->IsPlaying());
        // The moment the spin began, from which the stage times are measured.
        return world.Now();
    }
    // The angle is not wrapped to one turn: it keeps falling below -360 and -1080 as the wheel
    // turns, which lets the tests count whole turns.
    float Angle() { return view->rotateTrans->localEulerAngles.z; }
    int Sounds(AudioIndex index) { return world.app.Extension<Tessaroo::SoundSink>().Count(index); }
};

TEST_F(CircleViewTest, TheTurnRunsItsThreeStagesAndStopsWithTheDrawnSectorUnderThePointer) {
    OpenWheel();
    EXPECT_TRUE(world.Active(WHEEL + "btnSpin"));
    EXPECT_TRUE(world.Active(WHEEL + "btnSpin/btnSpin_AD"));
    EXPECT_EQ(world.TextOf(WHEEL + "rotateTrans/Prize0/Amount"), "100");
    EXPECT_EQ(world.TextOf(WHEEL + "rotateTrans/Prize5/Amount"), "x1");
    const double start = SpinTo(3);
    EXPECT_EQ(view->CurRewardIndex(), 3);
    EXPECT_TRUE(world.Node(WHEEL + "btnSpin")->GetComponent<engine::Image>()->grey);
    // When the wheel passes one turn and three, frame by frame on the virtual clock.
    double oneTurn = -1, threeTurns = -1;
    float last = Angle();
    bool forward = true;
    bool closeTried = false;
    // The six-second limit makes a wheel that never finishes fail the checks below instead of
    // hanging the test.
    while (!view->CanGetReward() && world.Now() - start < 6) {
        world.app.Frame(STEP);
        forward = forward && Angle() <= last;
        last = Angle();
        if (oneTurn < 0 && Angle() <= -360) oneTurn = world.Now() - start;
        if (threeTurns < 0 && Angle() <= -1080) threeTurns = world.Now() - start;
        if (!closeTried && world.Now() - start > 3) {
            // The close button does nothing while the wheel turns.
            closeTried = true;
            world.Tap("Close");
            EXPECT_EQ(world.Shown<CircleView>(UIType::CircleView), view);
            EXPECT_FALSE(view->CanClose());
        }
    }
    EXPECT_TRUE(forward) << "the wheel only ever turns one way";
    // A passed mark is noticed at the end of a frame, so the times are allowed two and a half
    // frames of slack.
    EXPECT_NEAR(oneTurn, CircleView::STAGE1_SECONDS, 2.5 * STEP);
    EXPECT_NEAR(threeTurns, CircleView::STAGE1_SECONDS + CircleView::STAGE2_SECONDS, 2.5 * STEP);
    EXPECT_NEAR(
        world.Now() - start,
        CircleView::STAGE1_SECONDS + CircleView::STAGE2_SECONDS + CircleView::STAGE3_SECONDS,
        2.5 * STEP);
    EXPECT_EQ(Angle(), 3 * 45.0f + CircleView::STAGE3_BASE);
    // Adding ten whole turns first makes the angle positive, since fmod keeps the sign of its
    // argument. What remains for sector 3 is 135 degrees, which also shows that STAGE3_BASE is a
    // whole number of turns and does not move the sector away from the pointer.
    EXPECT_EQ(std::fmod(Angle() + 3600.0f, 360.0f), 3 * WheelPrizes::SECTOR_DEGREES);
    EXPECT_EQ(Sounds(AudioIndex::Spin_Start), 1);
    EXPECT_EQ(Sounds(AudioIndex::Spin_Gift), 1);
    EXPECT_TRUE(world.Active(WHEEL + "btnGet"));
    EXPECT_FALSE(world.Active(WHEEL + "btnSpin"));
    EXPECT_EQ(world.TextOf(WHEEL + "rewardPanel/txtRewardNum"), "+10");
    EXPECT_TRUE(view->CanClose());
    EXPECT_EQ(world.Data().Gold(), 300) << "paid on collect";
}

TEST_F(CircleViewTest, ARotatePrizeShowsItsIconAndPaysOneOnCollect) {
    OpenWheel();
    SpinTo(5);
    // Longer than the three stages together, so the wheel has stopped when the next line asks for
    // the prize. The other tests that skip the frame loop use the same wait.
    world.RunFor(4.9);
    ASSERT_TRUE(view->CanGetReward());
    EXPECT_EQ(view->csReward->Current(), 1) << "the rotate icon";
    EXPECT_EQ(world.TextOf(WHEEL + "rewardPanel/txtRewardNum"), "+1");
    world.Tap("OnGetReward");
    EXPECT_EQ(world.Data().ProRotate(), 1);
    EXPECT_EQ(world.Shown<CircleView>(UIType::CircleView), nullptr);
    auto* flight = Tessaroo::CoinAnimation::Instance(world.app);
    ASSERT_NE(flight, nullptr);
    world.RunFor(0.1);
    EXPECT_EQ(flight->IconCount(), 1);
    // Sound counts add up over the whole run, so the count before the icon lands is the baseline
    // for the one expected afterwards.
    const int before = Sounds(AudioIndex::GetGold);
    auto* play = Tessaroo::HomeScene::Instance(world.app)->aniBtnPlay;
    world.RunFor(CircleView::ITEM_START);
    EXPECT_EQ(Sounds(AudioIndex::GetGold), before + 1);
    EXPECT_EQ(play->CurrentState(), CircleView::PLAY_GET_ITEM);
    world.RunFor(CircleView::TIPS_AFTER);
    EXPECT_EQ(play->CurrentState(), CircleView::PLAY_TIPS);
    // Opening the wheel again would expose a payment left pending by the first collect.
    world.Tap("OnCircleClick");
    world.RunFor(0.3);
    EXPECT_EQ(world.Data().ProRotate(), 1) << "paid once";
}

TEST_F(CircleViewTest, ACoinPrizeIsPaidOnceWithItsEvent) {
    // Recording starts before the wheel opens, so that the prize event is caught.
    world.StartAnalytics();
    OpenWheel();
    SpinTo(7);
    world.RunFor(4.9);
    world.Tap("OnGetReward");
    // Called directly because the button can no longer be tapped once the view is leaving. The
    // handler itself has to refuse the second payment, or the balance would be 400.
    view->OnGetReward();  // a second press as the view leaves
    EXPECT_EQ(world.Data().Gold(), 350);
    world.RunFor(Tessaroo::HomeScene::GOLD_PULSE_START + 0.5);
    EXPECT_EQ(world.TextOf("Canvas/centerNode/Top/goGold/txtGold"), "350");
    EXPECT_EQ(world.Data().Gold(), 350);
    // json::array keeps the two name and value pairs as an ordered list, where plain braces would
    // turn them into an object. The value is text, and the one-element vector also proves that the
    // event was sent once.
    EXPECT_EQ(world.Sent("coin_get"), std::vector<nlohmann::json>{nlohmann::json::array(
                                          {{"type", "home_spin"}, {"value", "50"}})});
}

TEST_F(CircleViewTest, FocusLostWhileTheWheelTurnsPaysTheDrawnPrizeOnceAndKeepsIt) {
    OpenWheel();
    const double start = SpinTo(6);
    world.RunFor(2.0);
    world.app.NotifyFocus(false);
    world.app.Frame(STEP);
    // Losing focus pays the drawn 30 coins straight away, while the wheel is still turning and
    // nothing has been collected.
    EXPECT_EQ(world.Data().Gold(), 330);
    {
        // On disk already: what a closed app would find at its next start.
        engine::KeyValueStore saved;
        // A second store opened on the same file sees what was written out, not what the running
        // app holds in memory.
        saved.Open(world.StoreFile());
        EXPECT_EQ(saved.GetInt("Gold"), 330);
    }
    world.app.NotifyFocus(true);
    while (!view->CanGetReward() && world.Now() - start < 6) world.app.Frame(STEP);
    EXPECT_EQ(Angle(), 6 * 45.0f + CircleView::STAGE3_BASE);
    EXPECT_EQ(world.TextOf(WHEEL + "rewardPanel/txtRewardNum"), "+30");
    world.Tap("OnGetReward");
    world.RunFor(2.0);
    EXPECT_EQ(world.Data().Gold(), 330) << "collect shows the coins, it does not pay again";
    EXPECT_EQ(world.TextOf("Canvas/centerNode/Top/goGold/txtGold"), "330");
}

TEST_F(CircleViewTest, WithoutAVideoTheLoadingButtonStaysUntilTheWheelOpensAgain) {
    OpenWheel(false);
    EXPECT_TRUE(world.Active(WHEEL + "btnLoading"));
    EXPECT_FALSE(world.Active(WHEEL + "btnSpin"));
    world.RunFor(2.0);
    ASSERT_TRUE(world.app.Extension<Tessaroo::AdsManager>().IsRewardVideoLoaded());
    // The choice between the two buttons is made when the view opens. A video that finishes
    // loading later does not swap them until the next opening.
    EXPECT_TRUE(world.Active(WHEEL + "btnLoading"));
    EXPECT_EQ(engine::Button::FindActiveByOperation(world.app, "OnStart"), nullptr)
        << "no spin button to press";
    world.Tap("Close");
    world.RunFor(0.3);
    world.Tap("OnCircleClick");
    world.RunFor(0.3);
    // The same object as before: closing hides the view and opening reuses it, so choices made on
    // opening have to be made again each time.
    EXPECT_EQ(world.Shown<CircleView>(UIType::CircleView), view);
    EXPECT_TRUE(world.Active(WHEEL + "btnSpin"));
    EXPECT_FALSE(world.Active(WHEEL + "btnLoading"));
}

TEST_F(CircleViewTest, ASecondSpinStartsFromWhereTheFirstStoppedAndWindsForward) {
    OpenWheel();
    SpinTo(1);
    world.RunFor(4.9);
    world.Tap("Close");
    world.RunFor(1.5);  // the next video loads
    world.Tap("OnCircleClick");
    world.RunFor(0.3);
    ASSERT_TRUE(world.Active(WHEEL + "btnSpin"));
    const float before = Angle();
    EXPECT_EQ(before, 45.0f + CircleView::STAGE3_BASE);
    // Sector 4 stops at 180 + STAGE3_BASE, which is above the present 45 + STAGE3_BASE. Without
    // moving the start up by whole turns the wheel would have to run backwards by 135 degrees.
    const double start = SpinTo(4);
    // The same look, within one turn, then only forward.
    EXPECT_EQ(std::fmod(Angle() - before, 360.0f), 0.0f);
    EXPECT_GT(Angle(), -360.0f);
    EXPECT_LE(Angle(), 0.0f);
    float last = Angle();
    bool forward = true;
    while (!view->CanGetReward() && world.Now() - start < 6) {
        world.app.Frame(STEP);
        forward = forward && Angle() <= last;
        last = Angle();
    }
    EXPECT_TRUE(forward);
    EXPECT_EQ(Angle(), 4 * 45.0f + CircleView::STAGE3_BASE);
}

}  // namespace
