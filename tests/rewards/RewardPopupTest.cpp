/*
 * Tests three small reward views against a popup test world that records payments, sounds and
 * events in place of a real round. The update reward and the toast run on stepped time: they are
 * opened, pressed or left alone, and then followed until their node is gone, which ViewAlive
 * reports. The top panel is checked by calling its operations by name. Closing times are compared
 * with a tolerance of one or two frames, because a view's end is seen only after a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "game/rewards/TipView.h"
#include "game/rewards/TopPanel.h"
#include "game/rewards/UpdateRewardView.h"
#include "tests/support/PopupWorld.h"

namespace {

using popuptest::PopupWorld;
using popuptest::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::TipView;
using Tessaroo::UIType;
using Tessaroo::UpdateRewardView;

constexpr double EPS = 1e-6;
constexpr double OUT_SECONDS = 0.25;  // the template's "DateView_Out02"

// Opens the view in SetUp with analytics already running, so a test starts with the opening
// animation and an empty record.
struct UpdateRewardViewTest : ::testing::Test {
    PopupWorld world;
    UpdateRewardView* view = nullptr;

    void SetUp() override {
        world.StartAnalytics();
        view = world.Open<UpdateRewardView>(UIType::UpdateRewardView,
                                            [](UpdateRewardView& v) { v.Open(); });
        ASSERT_NE(view, nullptr);
    }
    std::string State() const {
        return view->GetNode()->GetComponent<engine::Animator>()->CurrentState();
    }
};

TEST_F(UpdateRewardViewTest, GetPaysThirtyCoinsOnceAndClosesAfterTheAnimation) {
    EXPECT_TRUE(view->GetNode()->ActiveSelf());
    EXPECT_EQ(State(), "DateView_In");
    world.RunFor(0.4);
    world.Click(view, "Panel/btnGet");
    const double pressed = world.Now();
    EXPECT_EQ(State(), "DateView_Out02");
    // The first press has already started the closing animation, and the view stays alive for
    // another quarter second. Both buttons have to ignore presses in that time.
    world.Click(view, "Panel/btnGet");
    world.Click(view, "Panel/btnClose");
    EXPECT_EQ(world.round.Count("AddGoldWithAni"), 1) << "a second press must not pay again";
    EXPECT_EQ(world.round.Find("AddGoldWithAni")->args, (std::vector<double>{30, 0, 0, 90}));
    // One click sound for three presses: ignored presses are silent too.
    EXPECT_EQ(world.Sounds(AudioIndex::ClickBtn), 1);

    world.RunUntil([&] { return !world.ViewAlive(); }, 2);
    // Accepts an end between 0.25 s and two frames after that.
    EXPECT_NEAR(world.Now() - pressed, OUT_SECONDS + STEP, STEP + EPS);
    EXPECT_EQ(world.Events(), std::vector<std::string>{"coin_get type=update_version value=30"});
}

TEST_F(UpdateRewardViewTest, CloseWorksDuringTheOpeningAndPaysNothing) {
    // One frame in, the opening animation is still running, so this shows that closing does not
    // wait for it.
    world.app.Frame(STEP);
    world.Click(view, "Panel/btnClose");
    EXPECT_EQ(State(), "DateView_Out02");
    // Close wins over a later press on get: the wait that follows would give a late payment time
    // to appear.
    world.Click(view, "Panel/btnGet");
    world.RunFor(OUT_SECONDS + 3 * STEP);
    EXPECT_FALSE(world.ViewAlive());
    EXPECT_TRUE(world.round.calls.empty());
    EXPECT_TRUE(world.Events().empty());
}

struct TipViewTest : ::testing::Test {
    PopupWorld world;
    TipView* view = nullptr;
    bool opened = false;

    // Shows a toast and waits for the callback that reports it open, for at most a second. The
    // flag is cleared at the end so that a test can call this twice and wait afresh.
    void Show(const std::string& text, int type) {
        view = nullptr;
        TipView::ShowTip(world.app, text, type, [this] { opened = true; });
        world.RunUntil([&] { return opened; }, 1);
        ASSERT_TRUE(opened);
        view = dynamic_cast<TipView*>(world.manager->GetUI(UIType::TipView));
        ASSERT_NE(view, nullptr);
        // ShowTip does not go through world.Open, so the token that ViewAlive depends on is handed
        // over here.
        world.life = view->GetNode()->LifeToken();
        opened = false;
    }
    float Y() const { return view->GetNode()->localPosition.y; }
};

TEST_F(TipViewTest, MiddleToastShowsInTheCentreForOnePointThreeSeconds) {
    Show("please try again later.", TipView::Middle);
    const double shown = world.Now();
    EXPECT_EQ(world.TextIn(view, "Banner/txtContent"), "please try again later.");
    EXPECT_TRUE(view->GetNode()->ActiveSelf());
    EXPECT_EQ(Y(), 0);
    // The toast is not cached, so closing it destroys the node and the life token can mark the
    // end.
    EXPECT_FALSE(view->isCache);
    world.RunUntil([&] { return !world.ViewAlive(); }, 3);
    EXPECT_NEAR(world.Now() - shown, 1.3 + STEP, STEP + EPS);
}

TEST_F(TipViewTest, TopToastSlidesDownHoldsAndGoesBack) {
    Show("Ads removed. Enjoy.", TipView::Top);
    const double shown = world.Now();
    EXPECT_EQ(Y(), 720);
    // The timeline is 0.5 s down from 720 to 570, 1 s of rest and 0.5 s back up. The checks fall
    // just after the slide, at 1.5 s and at 1.95 s, before the end at 2 s.
    world.RunFor(0.5 + STEP);
    EXPECT_NEAR(Y(), 570, 1e-3);
    world.RunFor(1.0 - STEP);
    EXPECT_NEAR(Y(), 570, 1e-3) << "holds for a second";
    world.RunFor(0.45);
    EXPECT_GT(Y(), 570) << "on the way back up";
    world.RunUntil([&] { return !world.ViewAlive(); }, 3);
    EXPECT_NEAR(world.Now() - shown, 2.0 + 2 * STEP, 2 * STEP + EPS);
}

TEST_F(TipViewTest, ShownAgainAtTheTopItStartsOverInsteadOfStacking) {
    Show("first", TipView::Top);
    const TipView* first = view;
    // Well inside the rest, so the first toast still has its way back and its close ahead of it.
    world.RunFor(1.2);
    ASSERT_NEAR(Y(), 570, 1e-3);
    Show("second", TipView::Top);
    const double again = world.Now();
    EXPECT_EQ(view, first) << "the same toast";
    EXPECT_EQ(world.manager->LoadViewList().size(), 1u);
    EXPECT_EQ(world.TextIn(view, "Banner/txtContent"), "second");
    world.app.Frame(STEP);
    EXPECT_GT(Y(), 690) << "back above the top edge to slide again";
    // The first toast would have closed 2 s after it was shown, about 0.8 s after the second call.
    // Still being alive at 1.2 s proves that the old close was cancelled.
    world.RunFor(1.2);
    EXPECT_TRUE(world.ViewAlive()) << "the first slide's close was called off";
    EXPECT_NEAR(Y(), 570, 1e-3);
    world.RunUntil([&] { return !world.ViewAlive(); }, 3);
    EXPECT_NEAR(world.Now() - again, 2.0 + 2 * STEP, 2 * STEP + EPS);
}

TEST_F(TipViewTest, AnUnknownPlaceOnlySetsTheText) {
    Show("hello", 7);
    EXPECT_EQ(world.TextIn(view, "Banner/txtContent"), "hello");
    // The node stays inactive, because showing it belongs to the handling of the known places.
    EXPECT_FALSE(view->GetNode()->ActiveSelf());
}

TEST(TopPanelTest, TheOpeningAnimationLocksSettingsAndOpensTheDoor) {
    PopupWorld world;
    engine::Node* node = world.app.SceneRoot().AddChild("TopPanel");
    auto* settings = world.app.SceneRoot().AddChild("btnSettings")->AddComponent<engine::Button>();
    auto* panel = node->AddComponent<Tessaroo::TopPanel>();
    panel->btnSettings = settings;
    // Called by name, the way an animation event reaches its handler. The result is true when a
    // component on the node took the call.
    EXPECT_TRUE(node->CallOperation("AniStart"));
    EXPECT_FALSE(settings->interactable);
    EXPECT_TRUE(node->CallOperation("OpenDoor"));
    // The exact list also shows that AniStart on its own made no call to the round.
    EXPECT_EQ(world.round.Names(), std::vector<std::string>{"OpenDoor"});
}

}  // namespace
