// The tutorial driver on the shipped prefab and script: the step chain and
// its timing, what a step shows, the allowed cells, the hand-over to the
// classic round, the completion panel and the hold-box hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "game/playerdata/UserData.h"
#include "game/tutorial/GuideConfig.h"
#include "tests/support/GuideFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using guidetest::GuideScene;
using guidetest::STEP;
using Tessaroo::Coord;
using Tessaroo::GuideManager;

class GuideManagerTest : public GuideScene {
protected:
    // The expected values come from the app's loaded script, so a test checks the driver against
    // the data and not against a copy of it. Ask only for steps the script holds, since the result
    // is dereferenced.
    const Tessaroo::StepData& Script(int step) {
        const Tessaroo::StepData* data = Tessaroo::GuideConfig::Instance(*app).GetStepData(step);
        EXPECT_NE(data, nullptr) << step;
        return *data;
    }
    std::string Tip() const {
        return Child("goGuideTip/txtTip")->GetComponent<engine::Text>()->text;
    }
    // Walks the chain 1, 2, 3, end. Each successful NextStep(2) is followed by two seconds of
    // frames, so the delayed layout has happened before the next call; the third call has no step
    // to go to and returns false. An ASSERT here leaves only this helper, and the calling test
    // carries on.
    void PlayThrough() {
        guide->StartGuide();
        ASSERT_TRUE(guide->NextStep(2));
        RunFor(2);
        ASSERT_TRUE(guide->NextStep(2));
        RunFor(2);
        ASSERT_FALSE(guide->NextStep(2));
    }
};

TEST_F(GuideManagerTest, StartShowsStepOneAtOnceAndFadesTheDimmingIn) {
    // CurStep reads 1 even before StartGuide, so the number alone does not tell that the tutorial
    // is running; the inactive root does.
    EXPECT_EQ(guide->CurStep(), GuideManager::FIRST_STEP) << "before anything runs";
    EXPECT_FALSE(root->ActiveSelf());

    guide->StartGuide();
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(guide->CurStep(), 1);
    // No frame has run since StartGuide: the first step is laid out inside the call, unlike later
    // steps, which wait for their delay.
    ASSERT_EQ(round.layouts.size(), 1u);
    EXPECT_EQ(round.layouts[0].step, 1);
    EXPECT_EQ(round.layouts[0].boardInfo, Script(1).boardInfo);
    EXPECT_EQ(guide->GetBlockInfoCur(), "-1,7,-1");
    EXPECT_TRUE(Shown("goGuideTip"));
    EXPECT_EQ(Tip(), "Place the block in the line.");
    EXPECT_TRUE(Shown("guideMask/finger"));
    EXPECT_TRUE(mask->IsFingerPlaying());

    engine::Node* dim = Child("imgMask");
    EXPECT_TRUE(dim->ActiveInHierarchy());
    EXPECT_EQ(dim->alpha, 0);
    RunFor(0.25);
    // The fade takes half a second from 0 to 0.7. Halfway through, OutQuad has covered 1 - (1 -
    // 0.5)^2 = 0.75 of the way, which gives 0.525.
    EXPECT_NEAR(dim->alpha, 0.7f * 0.75f, 1e-3f) << "default ease, halfway through";
    RunFor(0.25);
    EXPECT_NEAR(dim->alpha, 0.7f, 1e-4f);
    RunFor(1);
    EXPECT_NEAR(dim->alpha, 0.7f, 1e-4f);
}

TEST_F(GuideManagerTest, StepsFollowTheChainEachLaidOutAfterItsDelay) {
    guide->StartGuide();
    struct Next {
        int step;
        const char* tip;
        bool finger;
        float tipY;  // over the board's top rows while the finger shows, else in the gap
    };
    const float restY = -241;
    // Step 1 shows a finger too, so its tip already sits at the finger position before the chain
    // moves on.
    EXPECT_NEAR(Child("goGuideTip")->localPosition.y, guide->tipFingerPosition.y, 1e-3f);
    const Next chain[] = {
        {2, "Now see how to get combo.", true, guide->tipFingerPosition.y},
        {3, "Let's get a SUPREME COMBO!", false, restY},
    };
    for (const Next& next : chain) {
        SCOPED_TRACE(next.step);
        const std::size_t before = round.layouts.size();
        const double dropAt = Now();
        ASSERT_TRUE(guide->NextStep(2));
        EXPECT_EQ(guide->CurStep(), next.step);
        EXPECT_EQ(guide->GetBoardInfoCur(), Script(next.step).boardInfo) << "loaded at once";
        EXPECT_FALSE(Shown("goGuideTip")) << "the step done, its tip leaves the praise alone";
        // Stops one frame short of the two seconds, so the single frame below is the one that must
        // bring the layout. Together they pin the delay to an exact frame.
        RunFor(2 - STEP);
        EXPECT_EQ(round.layouts.size(), before) << "laid out only after the delay";
        EXPECT_FALSE(Shown("goGuideTip"));
        Frames(1);
        ASSERT_EQ(round.layouts.size(), before + 1);
        EXPECT_NEAR(round.layouts.back().time, dropAt + 2, 1e-6);
        EXPECT_EQ(round.layouts.back().step, next.step);
        EXPECT_EQ(Tip(), next.tip);
        EXPECT_TRUE(Shown("goGuideTip")) << "the next step's tip";
        EXPECT_NEAR(Child("goGuideTip")->localPosition.y, next.tipY, 1e-3f);
        EXPECT_EQ(mask->IsFingerPlaying(), next.finger);
        EXPECT_EQ(Shown("guideMask/finger"), next.finger);
    }

    EXPECT_FALSE(guide->NextStep(2)) << "step 3 is the last";
    // Step 0 stands for no step: from here the board, block and hint getters return nothing and
    // the driver's nodes are off.
    EXPECT_EQ(guide->CurStep(), 0);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(mask->HasFingerSequence());
    EXPECT_FALSE(Child("goGuideTip")->ActiveSelf());
    EXPECT_FALSE(Child("imgArr")->ActiveSelf());
    EXPECT_FALSE(Child("imgMask")->ActiveSelf());
    EXPECT_EQ(guide->GetBoardInfoCur(), "");
    EXPECT_EQ(guide->GetBlockInfoCur(), "");
    EXPECT_EQ(guide->GetHintInfoCur(), nullptr);
    const std::size_t layouts = round.layouts.size();
    // Longer than the two-second delay passed to the refused NextStep, so a layout scheduled by
    // mistake would show up in the count.
    RunFor(3);
    EXPECT_EQ(round.layouts.size(), layouts);
    EXPECT_FALSE(guide->NextStep(0)) << "nothing after the end";
}

TEST_F(GuideManagerTest, FinishingCancelsAStepStillToComeAndStartingAgainBeginsAtOne) {
    guide->StartGuide();
    ASSERT_TRUE(guide->NextStep(2));
    // Half of the two-second delay: step 2 is already current, but its layout is still waiting
    // when FinishGuide comes.
    RunFor(1);
    guide->FinishGuide();  // a replay during the delay
    // Three seconds have now passed since NextStep(2). Had the pending layout survived, it would
    // have come at two seconds and made the count 2.
    RunFor(2);
    EXPECT_EQ(round.layouts.size(), 1u);

    guide->StartGuide();
    EXPECT_EQ(guide->CurStep(), 1);
    ASSERT_EQ(round.layouts.size(), 2u);
    EXPECT_EQ(round.layouts.back().step, 1);
    EXPECT_TRUE(guide->NextStep(2));
    EXPECT_EQ(guide->CurStep(), 2);
}

TEST_F(GuideManagerTest, OnlyTheLoadedStepsCellsTakeADrop) {
    EXPECT_FALSE(guide->IsValidCoord({7, 3})) << "no step loaded";
    EXPECT_EQ(guide->GetHintInfoCur(), nullptr);
    guide->StartGuide();
    struct Case {
        Coord cell;
        bool step1, step2;
    };
    // {7, 4} is allowed in both steps, while its neighbours change over between them. {4, 7} is
    // the same cell with the coordinates swapped and catches a mix-up of x and y; {-1, 3} lies off
    // the board and must simply be refused.
    const Case cases[] = {
        {{7, 3}, true, false},  {{7, 4}, true, true},    {{7, 5}, true, false},
        {{6, 4}, false, true},  {{7, 2}, false, false},  {{0, 0}, false, false},
        {{4, 7}, false, false}, {{-1, 3}, false, false},
    };
    ASSERT_NE(guide->GetHintInfoCur(), nullptr);
    EXPECT_EQ(*guide->GetHintInfoCur(), Script(1).validCoords);
    for (const Case& c : cases) {
        EXPECT_EQ(guide->IsValidCoord(c.cell), c.step1) << c.cell.x << "," << c.cell.y;
    }
    // No frame runs after this, so the allowed cells must switch to step 2 within the call, ahead
    // of its delayed layout.
    guide->NextStep(2);
    for (const Case& c : cases) {
        EXPECT_EQ(guide->IsValidCoord(c.cell), c.step2) << c.cell.x << "," << c.cell.y;
    }
    guide->FinishGuide();
    for (const Case& c : cases) EXPECT_FALSE(guide->IsValidCoord(c.cell));
}

TEST_F(GuideManagerTest, HandOverSavesStepThreeAsTheClassicRound) {
    Tessaroo::UserData& user = app->Extension<Tessaroo::UserData>();
    // A value from earlier play, there to show that the hand-over replaces a saved board and does
    // not merely fill an empty one.
    user.SetLastBoardInfo("stale");
    PlayThrough();
    guide->LoadDataAfterGuide();
    const Tessaroo::StepData& three = Script(GuideManager::HAND_OVER_STEP);
    EXPECT_EQ(user.LastBoardInfo(), three.boardInfo);
    EXPECT_EQ(user.LastBlocksInfo(), "-1,9,-1");
    // Checked in the store as well as through UserData: the hand-over has to reach the saved keys,
    // not just the object in memory.
    EXPECT_EQ(app->Store().GetString("LastBoardInfo"), three.boardInfo);
    EXPECT_EQ(app->Store().GetString("LastBlocksInfo"), "-1,9,-1");
    ASSERT_NE(guide->GetHintInfoCur(), nullptr) << "the round shows step 3's cells once more";
    EXPECT_EQ(*guide->GetHintInfoCur(), three.validCoords);
    EXPECT_EQ(guide->CurStep(), 0) << "the classic round is not a tutorial step";
}

TEST_F(GuideManagerTest, CompletionPanelComesAndGoesWithTheDriver) {
    PlayThrough();
    // The last step switched the driver's root off, so showing the panel has to switch it on
    // again, and hiding the panel takes the root down with it.
    guide->ShowCompletePanel(true);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_TRUE(Shown("goCompletePanel"));
    EXPECT_FALSE(Shown("guideMask/finger")) << "the finger left with the last step";
    EXPECT_FALSE(Shown("goGuideTip"));
    EXPECT_FALSE(Shown("imgMask"));
    guide->ShowCompletePanel(false);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(Child("goCompletePanel")->ActiveSelf());
}

TEST_F(GuideManagerTest, HoldBoxHintPointsFromItsSlotToTheHoldBox) {
    // pickX is the slot's x plus 30: the slots lie at -227, 0 and 227, which gives -197, 30 and
    // 257.
    struct Case {
        int slot;
        float pickX;
    };
    // The finger picks up 30 right of and 90 above the slot, and goes to the
    // same place over the hold box at (250, -615).
    for (const Case c : {Case{0, -197}, Case{1, 30}, Case{2, 257}}) {
        SCOPED_TRACE(c.slot);
        // The hints follow each other with no finish in between, so each call must replace the
        // finger loop and path of the one before.
        guide->ShowTempBoxTip(c.slot);
        EXPECT_TRUE(root->ActiveInHierarchy());
        // The driver reports the same step number for every slot, although each slot has its own
        // entry in the script.
        EXPECT_EQ(guide->CurStep(), GuideManager::TEMP_BOX_STEP);
        EXPECT_TRUE(Shown("imgArr"));
        EXPECT_FALSE(Shown("imgMask")) << "no dimming outside the tutorial";
        EXPECT_FALSE(Shown("guideMask/finger/lightCircle"));
        EXPECT_TRUE(Shown("guideMask/finger"));
        // The finger's approach takes half a second; by 1.9 seconds in all it has carried the
        // piece over the hold box.
        RunFor(0.5);
        EXPECT_NEAR(Finger()->localPosition.x, c.pickX, 1e-3f);
        EXPECT_NEAR(Finger()->localPosition.y, -310, 1e-3f);
        RunFor(1.4);
        EXPECT_NEAR(Finger()->localPosition.x, 280, 1e-3f);
        // Raised from -525 so the whole hand stays inside the box (lower edge -705).
        EXPECT_NEAR(Finger()->localPosition.y, -501, 1e-3f);
    }

    guide->PauseGuideFinger();
    EXPECT_FALSE(Shown("guideMask/finger"));
    guide->ResumeGuideFinger();
    EXPECT_FALSE(Shown("guideMask/finger")) << "the hint's finger stays away once touched";

    guide->ShowTempBoxTip(7);  // no step 107
    // A slot without a script entry does more than show nothing: it also ends the hint that was
    // still up from the loop above.
    EXPECT_EQ(guide->CurStep(), 0);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(Child("imgArr")->ActiveSelf());
    EXPECT_FALSE(mask->HasFingerSequence());
}

TEST_F(GuideManagerTest, TouchingAPiecePausesTheFingerAndReturningItRestartsIt) {
    guide->StartGuide();
    // By now the finger has left its starting point and is pressing at the slot, so finding it
    // back at (300, -500) shows a restart and not a continuation.
    RunFor(1);
    guide->PauseGuideFinger();
    EXPECT_FALSE(Shown("guideMask/finger"));
    EXPECT_FALSE(mask->IsFingerPlaying());
    guide->ResumeGuideFinger();
    EXPECT_TRUE(Shown("guideMask/finger"));
    EXPECT_TRUE(mask->IsFingerPlaying());
    EXPECT_NEAR(Finger()->localPosition.x, 300, 1e-3f) << "back at the start of the path";
    EXPECT_NEAR(Finger()->localPosition.y, -500, 1e-3f);
}

TEST(GuideManagerScriptTest, AnUnreadableScriptEndsTheTutorialWithoutHarm) {
    const auto dir = testsupport::FreshTestDir("guide");
    // The text breaks off in the middle of a value, so it cannot be parsed and the driver gets no
    // steps at all.
    testsupport::WriteText(dir / "GuideConfig.json", "{\"guideList\": [{\"step\": ");
    engine::App app(engine::AppConfig{.resourceDir = dir});
    engine::Node* node = app.SceneRoot().AddChild("guideManager");
    auto* guide = node->AddComponent<GuideManager>();  // nothing wired either
    app.Frame(STEP);

    guide->StartGuide();
    // With no step 1 to load, starting ends in the same state as finishing: step 0 and the node
    // switched off.
    EXPECT_EQ(guide->CurStep(), 0);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_FALSE(guide->NextStep(0));
    guide->ShowTempBoxTip(0);
    EXPECT_EQ(guide->CurStep(), 0);
    guide->LoadDataAfterGuide();
    EXPECT_EQ(app.Extension<Tessaroo::UserData>().LastBoardInfo(), "");
    guide->PauseGuideFinger();
    guide->ResumeGuideFinger();
    // The completion panel needs no script data, so the node still comes on, even with no panel
    // wired to it.
    guide->ShowCompletePanel(true);
    EXPECT_TRUE(node->ActiveSelf());
    app.Frame(STEP);
}

}  // namespace
