/*
 * Plays the rating chain through its popups by touch: stars lead either to the store page or to
 * feedback and then thanks. Helpers open the rating popup, choose stars and tick feedback options,
 * and the tests then read the world's events, opened links and round results. The isAuto flag and
 * the two scores given to the first popup travel along the chain. They decide whether a result
 * screen is due at its end, so an automatic chain must produce exactly one and a chain from
 * settings none.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Text.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/shell/FeedbackBar.h"
#include "game/shell/FeedbackView.h"
#include "game/shell/RateBar.h"
#include "game/shell/RateManager.h"
#include "game/shell/RateView.h"
#include "game/shell/ThxView.h"
#include "game/util/SoundSink.h"
#include "tests/support/ShellWorld.h"

namespace {

using shelltest::ShellWorld;
using Tessaroo::FeedbackView;
using Tessaroo::RateBar;
using Tessaroo::RateView;
using Tessaroo::ThxView;
using Tessaroo::UIType;

using Strings = std::vector<std::string>;

// The closing false keeps the popup out of the cache, so the tests can expect an empty view list
// once the chain ends.
RateView* OpenRate(ShellWorld& world, int cur, int best, bool isAuto) {
    return world.Open<RateView>(
        UIType::RateView, [=](RateView& view) { view.ShowSelf(cur, best, isAuto); }, false);
}

// The rating bar is 600 wide, centred 30 above the middle of the screen.
// The bar of the shipped popup: 520 units wide, a star every 104.
constexpr float BAR_LEFT = -260;
// Five stars of 104 make 520, twice the 260 that BAR_LEFT lies from the centre.
constexpr float STAR_SPACE = 104;
constexpr float BAR_Y = 30;

// Press and release at one point, followed by a frame in which the input takes effect.
void TouchBar(ShellWorld& world, float x) {
    const engine::Vec2 at = ShellWorld::Screen(x, BAR_Y);
    world.app.Input().PointerDown(0, at);
    world.app.Input().PointerUp(0, at);
    world.app.Frame(shelltest::STEP);
}

// Stars chosen, then the rate button; runs until the next popup is up.
void Rate(ShellWorld& world, RateView* view, int stars) {
    // Aims at the middle of the last wanted star: for 3 stars, -260 + 104 * 2.5 = 0, the centre of
    // the bar. With 0 stars no touch is sent and the bar stays empty.
    if (stars > 0) TouchBar(world, BAR_LEFT + STAR_SPACE * (static_cast<float>(stars) - 0.5f));
    // A fatal failure here leaves just this helper; the calling test carries on.
    ASSERT_EQ(view->rateBar->Count(), stars);
    world.Tap(view->GetNode(), "Panel/BtnRate");
    world.RunFor(0.3);
}

// Options are numbered from 1 but feedbackBars from 0, so Option4 is feedbackBars[3].
void Choose(ShellWorld& world, FeedbackView* view, std::vector<int> options) {
    for (int option : options)
        world.Tap(view->GetNode(), "Panel/Options/Option" + std::to_string(option));
}

TEST(RateBarTest, ATouchLightsTheStarsUpToIt) {
    ShellWorld world;
    RateView* view = OpenRate(world, 0, 1, false);
    ASSERT_NE(view, nullptr);
    RateBar* bar = view->rateBar;
    ASSERT_EQ(bar->starArr.size(), 5u);
    struct Case {
        float x;
        int lit;
    };
    // Pairs on both sides of a star's edge: offset 103 from the left end still lights one star,
    // and 104 lights two. The centre is at offset 260, or 2.5 stars, so it lights the third.
    for (const Case& c :
         {Case{BAR_LEFT, 1}, Case{BAR_LEFT + STAR_SPACE - 1, 1}, Case{BAR_LEFT + STAR_SPACE, 2},
          Case{0, 3}, Case{BAR_LEFT + 4 * STAR_SPACE - 1, 4}, Case{BAR_LEFT + 4 * STAR_SPACE, 5},
          Case{-BAR_LEFT - 1, 5}}) {
        SCOPED_TRACE(c.x);
        TouchBar(world, c.x);
        EXPECT_EQ(bar->Count(), c.lit);
        // The lit stars form an unbroken run from the left, with the rest off.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->starArr[i]->ActiveSelf(), i < c.lit);
        EXPECT_EQ(bar->tipText->text, c.lit == 5 ? RateBar::TIP_FIVE_STARS : RateBar::TIP_RATE);
    }
    // A drag follows the finger, even off the bar's left end.
    const engine::Vec2 start = ShellWorld::Screen(BAR_LEFT + 5 * STAR_SPACE - 20, BAR_Y);
    world.app.Input().PointerDown(0, start);
    world.app.Frame(shelltest::STEP);
    EXPECT_EQ(bar->Count(), 5);
    // Offset 250 falls in the third star (208 to 312). The finger is also 80 above the bar's
    // centre line, which does not change the count.
    world.app.Input().PointerMove(0, ShellWorld::Screen(BAR_LEFT + 250, BAR_Y + 80));
    world.app.Frame(shelltest::STEP);
    EXPECT_EQ(bar->Count(), 3);
    // Left of the bar the count drops to zero while the finger is still down, and the tip returns
    // to its first text.
    world.app.Input().PointerMove(0, ShellWorld::Screen(BAR_LEFT - 40, BAR_Y));
    world.app.Frame(shelltest::STEP);
    EXPECT_EQ(bar->Count(), 0);
    EXPECT_EQ(bar->tipText->text, RateBar::TIP_RATE);
    world.app.Input().PointerUp(0, ShellWorld::Screen(BAR_LEFT - 40, BAR_Y));
    world.app.Frame(shelltest::STEP);
}

TEST(RateChainTest, ThreeStarsFromSettingsLeadThroughFeedbackToThanks) {
    ShellWorld world;
    RateView* rate = OpenRate(world, 0, 1, false);
    ASSERT_NE(rate, nullptr);
    Rate(world, rate, 3);
    auto* feedback = world.Shown<FeedbackView>(UIType::FeedbackView);
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(world.Shown<RateView>(UIType::RateView), nullptr) << "the rating popup is gone";
    // A rating opened from settings sends a second event beside rate_all; the automatic cases
    // below expect rate_all alone.
    EXPECT_EQ(world.Events(), (Strings{"feedback:rate_all=3", "feedback:rate_setting=3"}));
    EXPECT_FALSE(world.data.HasRate()) << "fewer stars do not rate, RATE_NEW being off";
    EXPECT_FALSE(feedback->IsAuto());

    // Ticked as 4 then 2, so the comment=2 event below shows that the lowest number is reported,
    // not the one tapped first.
    Choose(world, feedback, {4, 2});
    EXPECT_TRUE(feedback->feedbackBars[1]->IsChosen());
    EXPECT_TRUE(feedback->feedbackBars[3]->IsChosen());
    world.Tap(feedback->GetNode(), "Panel/BtnConfirm");
    world.RunFor(0.3);
    EXPECT_EQ(world.Events().back(), "feedback:comment=2") << "only the first chosen option";
    EXPECT_EQ(world.Events().size(), 3u);
    // Sending feedback marks the player as rated, which three stars alone did not.
    EXPECT_TRUE(world.data.HasRate());
    EXPECT_EQ(world.Shown<FeedbackView>(UIType::FeedbackView), nullptr);
    auto* thanks = world.Shown<ThxView>(UIType::ThxView);
    ASSERT_NE(thanks, nullptr);

    world.Tap(thanks->GetNode(), "Panel/BtnConfirm");
    world.Frames(2);
    EXPECT_EQ(world.Shown<ThxView>(UIType::ThxView), nullptr);
    EXPECT_TRUE(world.round.results.empty()) << "not automatic: no result screen";
    EXPECT_TRUE(world.manager->LoadViewList().empty()) << "none of the chain is cached";
}

TEST(RateChainTest, NothingHappensWithoutAStarOrAnOption) {
    ShellWorld world;
    RateView* rate = OpenRate(world, 0, 1, false);
    ASSERT_NE(rate, nullptr);
    Rate(world, rate, 0);
    EXPECT_EQ(world.Shown<RateView>(UIType::RateView), rate);
    EXPECT_TRUE(world.Events().empty());
    Rate(world, rate, 2);
    auto* feedback = world.Shown<FeedbackView>(UIType::FeedbackView);
    ASSERT_NE(feedback, nullptr);
    // Kept so that confirming with nothing ticked can be shown to send no event.
    const auto events = world.Events().size();
    world.Tap(feedback->GetNode(), "Panel/BtnConfirm");
    world.RunFor(0.3);
    EXPECT_EQ(world.Shown<FeedbackView>(UIType::FeedbackView), feedback);
    EXPECT_EQ(world.Events().size(), events);
    EXPECT_FALSE(world.data.HasRate());
    EXPECT_EQ(world.Shown<ThxView>(UIType::ThxView), nullptr);
    // A tick toggles on every click.
    Choose(world, feedback, {1, 1, 1});
    // Three taps on one option switch it on, off and on again.
    EXPECT_TRUE(feedback->feedbackBars[0]->IsChosen());
}

// How an automatic chain ends: each path shows the result screen exactly once.
struct AutoCase {
    const char* name;
    int stars;            // 0: closed with the close button
    bool feedbackCloses;  // the feedback popup's close button, else confirm then OK
    Strings events;
    bool rated;
    bool storeOpened;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const AutoCase& c, std::ostream* out) {
    *out << c.name;
}

class AutoChainTest : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoChainTest, EndsInOneResultScreenWithTheRoundsScores) {
    const AutoCase& c = GetParam();
    ShellWorld world;
    // Two different scores, so a swap of current and best on the way through the chain would show.
    RateView* rate = OpenRate(world, 720, 650, true);
    ASSERT_NE(rate, nullptr);
    if (c.stars == 0) {
        world.Tap(rate->GetNode(), "Panel/BtnClose");
    } else {
        Rate(world, rate, c.stars);
    }
    // One to four stars go on to feedback. Five stars or the close button end the chain at once
    // and skip this block.
    if (c.stars > 0 && c.stars < 5) {
        EXPECT_TRUE(world.round.results.empty()) << "no result while the chain goes on";
        auto* feedback = world.Shown<FeedbackView>(UIType::FeedbackView);
        ASSERT_NE(feedback, nullptr);
        EXPECT_TRUE(feedback->IsAuto());
        if (c.feedbackCloses) {
            world.Tap(feedback->GetNode(), "Panel/BtnClose");
        } else {
            Choose(world, feedback, {3});
            world.Tap(feedback->GetNode(), "Panel/BtnConfirm");
            world.RunFor(0.3);
            EXPECT_TRUE(world.round.results.empty());
            auto* thanks = world.Shown<ThxView>(UIType::ThxView);
            ASSERT_NE(thanks, nullptr);
            world.Tap(thanks->GetNode(), "Panel/BtnConfirm");
        }
    }
    world.Frames(3);
    // Exactly one: an empty list means the round never got its result, and two means that two
    // popups both reported it.
    ASSERT_EQ(world.round.results.size(), 1u);
    EXPECT_EQ(world.round.results[0].curScore, 720);
    EXPECT_EQ(world.round.results[0].bestScore, 650);
    EXPECT_TRUE(world.manager->LoadViewList().empty());
    EXPECT_EQ(world.Events(), c.events);
    // Sending feedback or giving five stars counts as rated; closing either popup does not.
    EXPECT_EQ(world.data.HasRate(), c.rated);
    EXPECT_EQ(world.opened,
              c.storeOpened ? Strings{"market://details?id=com.tessaroo.woodblocks"} : Strings{});
}

// The name in each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    RateChainTest, AutoChainTest,
    ::testing::Values(
        AutoCase{"ClosedAtOnce", 0, false, {}, false, false},
        AutoCase{"FiveStarsToTheStore", 5, false, {"feedback:rate_all=5"}, true, true},
        AutoCase{"FeedbackClosed", 2, true, {"feedback:rate_all=2"}, false, false},
        AutoCase{
            "FeedbackSent", 4, false, {"feedback:rate_all=4", "feedback:comment=3"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RateChainTest, ASecondCloseDoesNotStackAnotherResult) {
    ShellWorld world;
    RateView* rate = OpenRate(world, 90, 80, true);
    ASSERT_NE(rate, nullptr);
    // Called directly twice with no frame between, as when two taps arrive before the popup is
    // gone.
    rate->OnCloseBtn();
    rate->OnCloseBtn();
    world.Frames(2);
    EXPECT_EQ(world.round.results.size(), 1u);
}

TEST(RateChainTest, FiveStarsRateForTheRunSoNoPromptFollows) {
    ShellWorld world;
    auto& rating = world.app.Extension<Tessaroo::RateManager>();
    // Ten rounds make a prompt due, which the next line confirms. Without that, the refusal at the
    // end would prove nothing about the rating.
    world.data.SetTodayPlayCount(10);
    ASSERT_TRUE(rating.NeedShowRate(false));
    RateView* rate = OpenRate(world, 0, 1, false);
    ASSERT_NE(rate, nullptr);
    Rate(world, rate, 5);
    EXPECT_EQ(world.Events(), (Strings{"feedback:rate_all=5", "feedback:rate_setting=5"}));
    EXPECT_EQ(world.opened, (Strings{"market://details?id=com.tessaroo.woodblocks"}));
    EXPECT_TRUE(world.data.HasRate());
    EXPECT_EQ(world.Shown<RateView>(UIType::RateView), nullptr);
    EXPECT_TRUE(world.round.results.empty());
    // Even a new record brings no prompt once the player has rated.
    EXPECT_FALSE(rating.NeedShowRate(true));
}

TEST(RateChainTest, WithRateNewFewerStarsAlsoRate) {
    ShellWorld world;
    // Set before the stars are given. One star then counts as rated, yet the chain still goes to
    // feedback and the store page stays closed.
    world.app.Extension<Tessaroo::WoodConfig>().RATE_NEW = true;
    RateView* rate = OpenRate(world, 0, 1, false);
    ASSERT_NE(rate, nullptr);
    Rate(world, rate, 1);
    EXPECT_TRUE(world.data.HasRate());
    EXPECT_NE(world.Shown<FeedbackView>(UIType::FeedbackView), nullptr);
    EXPECT_TRUE(world.opened.empty());
}

}  // namespace
