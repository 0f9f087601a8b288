// The round reaches the calendar and the trophy popup only through its
// hooks: linked, the won day's crown opens the calendar in its
// crown-collection mode and the designer's binding opens the trophy popup.
#include <gtest/gtest.h>

#include "game/board/WoodConfig.h"
#include "game/challenge/ChallengeComponents.h"
#include "game/challenge/DateView.h"
#include "game/round/IncreaseScore.h"
#include "game/shell/UIManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using Tessaroo::UIType;

// A 450 by 800 game scene whose setup callback registers the challenge's components, links its
// hooks and puts the config in challenge mode for 3 December 2026. Without the linking the round
// would have no way to the calendar or the trophy popup.
struct LinkedChallenge {
    LinkedChallenge()
        : scene(roundtest::SceneOptions{450, 800, [](engine::App& app) {
                                            Tessaroo::RegisterChallengeComponents(app.Registry());
                                            Tessaroo::LinkChallenge(app);
                                            auto& config = app.Extension<Tessaroo::WoodConfig>();
                                            config.mGameType =
                                                Tessaroo::WoodConfig::GameType::Challenge;
                                            config.Challenge_Date = "12/3/2026";
                                        }}) {}
    // Null both when there is no UI manager and when it holds no such view, so a test can use null
    // for a popup that has not opened.
    Tessaroo::BaseView* View(UIType type) {
        Tessaroo::UIManager* ui = Tessaroo::UIManager::Instance(scene.app);
        return ui ? ui->GetUI(type) : nullptr;
    }

    roundtest::GameScene scene;
};

// Starts at the round's own crown animation rather than by winning a round, so only the hand-over
// is tested. After 0.4 s the mask has reached its full darkness and the calendar exists, while the
// result popup must still be absent.
TEST(ChallengeRoundLinksTest, ANewCrownDarkensTheRoundAndOpensTheCalendarInItsCrownMode) {
    LinkedChallenge c;
    c.scene.RunFor(1.0);
    c.scene.round->CurScoreEffect()->ShowDateCrownAni();
    engine::Node* crown = c.scene.Node("Canvas/centerNode/goChallengeCrown");
    EXPECT_TRUE(crown->ActiveInHierarchy());
    c.scene.RunFor(0.4);
    EXPECT_NEAR(crown->Find("Mask")->alpha, Tessaroo::IncreaseScore::CROWN_MASK_ALPHA, 1e-3);
    auto* date = dynamic_cast<Tessaroo::DateView*>(c.View(UIType::DateView));
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->isOpenFromChallengeSuc);
    EXPECT_EQ(c.View(UIType::GameOverChallengeView), nullptr) << "the result waits for the flight";
}

// The call goes through the round, not the UI manager, so it fails if the binding is missing. The
// view must be active as well as created.
TEST(ChallengeRoundLinksTest, TheTrophyPopupOpensFromTheRound) {
    LinkedChallenge c;
    c.scene.RunFor(1.0);
    c.scene.round->ShowTrophyCompleteView();
    c.scene.RunFor(0.1);
    Tessaroo::BaseView* view = c.View(UIType::TrophyCompleteView);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetNode()->ActiveInHierarchy());
}

}  // namespace
