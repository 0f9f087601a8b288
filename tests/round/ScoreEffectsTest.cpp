// The round's effects layer as shipped: the praise after a clear, the streak
// badge, the new-best banner, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/round/ComboEffect.h"
#include "game/round/FloatingEffect.h"
#include "game/round/ImageSwitcher.h"
#include "game/round/NewRecordAni.h"
#include "tests/support/ScoreEffectsFixture.h"

namespace {

using scorefx::EffectsApp;
using scorefx::STEP;
using Tessaroo::AudioIndex;
using Tessaroo::ComboEffect;
using Tessaroo::FloatingEffect;
using Tessaroo::NewRecordAni;

// These must match the node names in the prefab exactly, "steakEffect" included, as they are used
// as lookup paths under its root.
constexpr const char* PRAISE = "floatingEffect";
constexpr const char* STREAK = "steakEffect";
constexpr const char* BANNER = "newRecordAni";

// The effects prefab under the scene root, as GameScene finds it.
class Layer : public EffectsApp {
public:
    // The prefab must hold all three nodes, since each component is fetched straight from its
    // lookup. The round comes from EffectsApp, so it exists before this body runs and outlives the
    // layer's own members; tests change it to put the praise into tutorial mode.
    Layer() {
        root = engine::Instantiate(app, "Prefabs/RoundEffects", nullptr);
        praise = Find(PRAISE)->GetComponent<FloatingEffect>();
        streak = Find(STREAK)->GetComponent<ComboEffect>();
        banner = Find(BANNER)->GetComponent<NewRecordAni>();
        praise->SetRound(&round);
    }

    // Paths are relative to the prefab's root. A miss is recorded as a failure but doesn't stop
    // the test, and the caller gets null.
    engine::Node* Find(const std::string& path) const {
        engine::Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    engine::Animator* AnimatorOf(const char* path) const {
        return Find(path)->GetComponent<engine::Animator>();
    }
    engine::Node* ScoreImage() const { return praise->imgScore->GetNode(); }

    // Plain pointers into the app's scene, never deleted here. Once a test destroys an effect's
    // node, its pointer must not be used again.
    engine::Node* root = nullptr;
    FloatingEffect* praise = nullptr;
    ComboEffect* streak = nullptr;
    NewRecordAni* banner = nullptr;
};

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(ScoreEffectsTest, ThePrefabBuildsTheWiredEffectsLayer) {
    Layer t;
    ASSERT_NE(t.root, nullptr);
    EXPECT_EQ(t.root->Name(), "Effects");
    ASSERT_NE(t.praise, nullptr);
    ASSERT_NE(t.streak, nullptr);
    ASSERT_NE(t.banner, nullptr);
    for (const char* path : {PRAISE, STREAK, BANNER}) {
        EXPECT_FALSE(t.Find(path)->ActiveSelf()) << path << " waits hidden";
    }
    EXPECT_NE(t.praise->imgEffect, nullptr);
    EXPECT_NE(t.praise->goEff, nullptr);
    // Six pictures serve one to six lines and four bursts serve two to five; larger clears reuse
    // the last of each.
    EXPECT_EQ(t.praise->scoreSprites.size(), 6u);
    EXPECT_EQ(t.praise->effectSprites.size(), 4u);
    EXPECT_NE(t.streak->imgBG, nullptr);
    EXPECT_NE(t.streak->txtSteak, nullptr);
    ASSERT_NE(t.streak->csBg, nullptr);
    EXPECT_EQ(t.streak->csBg->sprites.size(), 4u);

    // Everything draws over the cells, on the top camera's layer.
    std::vector<engine::Node*> stack{t.root};
    // Walks the whole tree with its own stack, starting at the root, so a node added at any depth
    // is checked too.
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        EXPECT_EQ(node->layer, 11) << node->Path();
        for (std::size_t i = 0; i < node->ChildCount(); ++i) stack.push_back(node->Child(i));
    }

    // Waking every effect reads its clips and sprite sizes.
    t.praise->PlayEffect(2, 33, {});
    t.streak->PlayEffect(2);
    t.banner->Play();
    EXPECT_TRUE(t.praise->Problems().empty());
    for (const char* path : {PRAISE, STREAK, BANNER}) {
        EXPECT_TRUE(t.AnimatorOf(path)->LoadErrors().empty()) << path;
    }
    // The states are looked up by the constants the code plays them with, so a renamed state in
    // the animation data fails here.
    EXPECT_TRUE(t.AnimatorOf(PRAISE)->HasState(FloatingEffect::STATE_COMPLIMENTS));
    EXPECT_TRUE(t.AnimatorOf(STREAK)->HasState(ComboEffect::STATE_IN));
    EXPECT_TRUE(t.AnimatorOf(STREAK)->HasState(ComboEffect::STATE_OUT));
    EXPECT_TRUE(t.AnimatorOf(BANNER)->HasState(NewRecordAni::STATE_NEW_BEST));
}

TEST(ScoreEffectsTest, TheNewBestBannerPlaysThreeAndAHalfSecondsThenHidesItself) {
    Layer t;
    // The length is read from the shipped clip, so the timing below follows the animation when it
    // is edited.
    const auto clip = engine::AnimationClip::FromJson(
        t.app.GetResources().LoadJson("Animations/NewBest"), "Animations/NewBest");
    ASSERT_FALSE(clip.events.empty());
    EXPECT_EQ(clip.events.back().function, "AfterAniFinish");
    // The closing event has to sit at the very end of the clip, because the banner is expected to
    // hide on exactly that frame.
    EXPECT_FLOAT_EQ(clip.events.back().time, clip.length);

    const double start = t.Now();
    ASSERT_TRUE(t.banner->Play());
    EXPECT_TRUE(t.Find(BANNER)->ActiveSelf());
    EXPECT_TRUE(t.AnimatorOf(BANNER)->IsPlaying(NewRecordAni::STATE_NEW_BEST));
    // Stops one frame before the expected change, then steps a single frame. The other timing
    // tests here use the same pair to pin a change to one frame.
    t.RunUntil(start + clip.length - STEP);
    EXPECT_TRUE(t.Find(BANNER)->ActiveSelf());
    t.app.Frame(STEP);
    EXPECT_FALSE(t.Find(BANNER)->ActiveSelf());
    EXPECT_GE(clip.length, 3.0f);
    EXPECT_LE(clip.length, 4.0f);
}

TEST(ScoreEffectsTest, TheStreakShowsItsNumberBackgroundAndSound) {
    struct Case {
        int steak;
        int variant;
        AudioIndex sound;
    };
    // The variant is the streak less two, capped at 3, and the sprite number is the variant plus
    // two. A streak of 7 gives variant 3, "streak_bg_5" and the sound for five, while the text
    // still says "x7".
    const Case cases[] = {
        {2, 0, AudioIndex::Steak2}, {3, 1, AudioIndex::Steak3}, {4, 2, AudioIndex::Steak4},
        {5, 3, AudioIndex::Steak5}, {6, 3, AudioIndex::Steak5}, {7, 3, AudioIndex::Steak5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steak);
        // A fresh layer for each case, so the sound count starts at zero.
        Layer t;
        t.streak->PlayEffect(c.steak);
        EXPECT_TRUE(t.Find(STREAK)->ActiveSelf());
        EXPECT_EQ(t.streak->txtSteak->text, "x" + std::to_string(c.steak));
        EXPECT_EQ(t.streak->csBg->Index(), c.variant);
        EXPECT_EQ(t.streak->imgBG->sprite, "Sprites/streak_bg_" + std::to_string(c.variant + 2));
        EXPECT_EQ(t.Sounds().Total(), 1);
        EXPECT_EQ(t.Sounds().Last(), c.sound);
        EXPECT_TRUE(t.AnimatorOf(STREAK)->IsPlaying(ComboEffect::STATE_IN));
    }
}

TEST(ScoreEffectsTest, NoStreakBelowTwo) {
    for (int steak : {-1, 0, 1}) {
        SCOPED_TRACE(steak);
        Layer t;
        t.streak->PlayEffect(steak);
        // Gives a delayed show or sound a few frames to turn up before the checks.
        t.RunFor(0.1);
        EXPECT_FALSE(t.Find(STREAK)->ActiveSelf());
        EXPECT_EQ(t.Sounds().Total(), 0);
        EXPECT_EQ(t.Sounds().Count(AudioIndex::Steak1), 0);
    }
}

TEST(ScoreEffectsTest, TheStreakSlidesOutOneSecondAfterTheLatestStreakThenHides) {
    Layer t;
    engine::Animator* ani = t.AnimatorOf(STREAK);
    const double first = t.Now();
    t.streak->PlayEffect(2);
    t.RunUntil(first + 1.0 - STEP);
    EXPECT_NE(ani->CurrentState(), ComboEffect::STATE_OUT);
    t.app.Frame(STEP);
    EXPECT_TRUE(ani->IsPlaying(ComboEffect::STATE_OUT)) << "1 s after a lone streak";
    // The slide-out gets 0.3 s and one spare frame to finish and hide the badge.
    t.RunFor(0.3 + STEP);
    EXPECT_FALSE(t.Find(STREAK)->ActiveSelf()) << "hidden once slid out";

    // Streaks 0.6 s apart keep the badge up; it leaves 1 s after the last.
    const double again = t.Now();
    // Each streak restarts the one-second wait. Played at 0, 0.6 and 1.2 s, the first would have
    // left at 1.0 and the second at 1.6, but only the last one counts and the badge leaves at 2.2.
    t.streak->PlayEffect(2);
    t.RunUntil(again + 0.6);
    t.streak->PlayEffect(3);
    t.RunUntil(again + 1.2);
    t.streak->PlayEffect(4);
    t.RunUntil(again + 2.2 - STEP);
    // The slide-in may still be running or may have ended and be holding the badge; both are fine
    // here.
    EXPECT_TRUE(ani->IsPlaying(ComboEffect::STATE_IN) || !ani->IsPlaying())
        << "no slide-out while streaks keep coming, state " << ani->CurrentState();
    EXPECT_NE(ani->CurrentState(), ComboEffect::STATE_OUT);
    EXPECT_EQ(t.streak->txtSteak->text, "x4");
    t.app.Frame(STEP);
    EXPECT_TRUE(ani->IsPlaying(ComboEffect::STATE_OUT));
}

TEST(ScoreEffectsTest, ThePraiseShowsItsPictureBurstAndPlaceByLineCount) {
    struct Case {
        int lines;
        int picture;  // praise_N
        int burst;    // praise_burst_N, -1 for none
        float y;
        const char* word;  // the one word shown on the ribbon
    };
    // The picture is the line count capped at 6, and the burst is the count capped at 5, less two.
    // So 8 lines give picture 6 and burst 3, while a single line gives -1, meaning no burst, and a
    // higher place at y 82 instead of 42.
    const Case cases[] = {
        {1, 1, -1, 82, "Nice"},      {2, 2, 0, 42, "Good!"},    {3, 3, 1, 42, "Cool!"},
        {4, 4, 2, 42, "Excellent!"}, {5, 5, 3, 42, "Amazing!"}, {6, 6, 3, 42, "AMAZING!"},
        {8, 6, 3, 42, "AMAZING!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Layer t;
        // A wrong size is set first, so the 520 by 220 below can only come from the call.
        t.ScoreImage()->size = {1, 1};
        // The position passed here is far from the centre, yet the picture is expected at x 0 and
        // the fixed height, so this argument must not move it.
        t.praise->PlayEffect(c.lines, 999, {300, -400, 0});
        EXPECT_TRUE(t.Find(PRAISE)->ActiveSelf());
        EXPECT_EQ(t.praise->imgScore->sprite, "Sprites/praise_" + std::to_string(c.picture));
        EXPECT_EQ(t.ScoreImage()->size, (engine::Vec2{520, 220})) << "at the picture's own size";
        ExpectNear(t.ScoreImage()->localPosition, {0, c.y, 0});
        EXPECT_EQ(t.praise->goEff->ActiveSelf(), c.burst >= 0);
        EXPECT_EQ(t.AnimatorOf(PRAISE)->IsPlaying(FloatingEffect::STATE_COMPLIMENTS), c.burst >= 0);
        if (c.burst >= 0) {
            EXPECT_EQ(t.praise->imgEffect->sprite,
                      "Sprites/praise_burst_" + std::to_string(c.burst));
            EXPECT_EQ(t.praise->imgEffect->GetNode()->size, (engine::Vec2{300, 300}));
        }
        ASSERT_EQ(t.praise->txtWords.size(), 6u);
        for (std::size_t i = 0; i < t.praise->txtWords.size(); ++i) {
            const engine::Text* word = t.praise->txtWords[i];
            ASSERT_NE(word, nullptr);
            // Pictures count from 1 and words from 0, so picture 6 shows the word at index 5 and
            // hides the other five.
            const bool shown = static_cast<int>(i) == c.picture - 1;
            EXPECT_EQ(word->GetNode()->ActiveInHierarchy(), shown) << "word " << i + 1;
            if (shown) {
                EXPECT_EQ(word->text, c.word);
            }
            EXPECT_TRUE(t.ScoreImage()->IsAncestorOf(word->GetNode()))
                << "it fades with the picture";
        }
    }
}

TEST(ScoreEffectsTest, ThePraiseSpeaksHalfASecondLater) {
    struct Case {
        int lines;
        AudioIndex sound;
    };
    // Five and six lines share one sound, although their pictures differ.
    const Case cases[] = {
        {2, AudioIndex::Good},    {3, AudioIndex::Cool},    {4, AudioIndex::Excellent},
        {5, AudioIndex::Amazing}, {6, AudioIndex::Amazing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Layer t;
        const double start = t.Now();
        t.praise->PlayEffect(c.lines, 0, {});
        t.RunUntil(start + FloatingEffect::SOUND_DELAY - STEP);
        EXPECT_EQ(t.Sounds().Total(), 0);
        t.app.Frame(STEP);
        EXPECT_EQ(t.Sounds().Total(), 1);
        EXPECT_EQ(t.Sounds().Last(), c.sound);
    }

    Layer single;
    single.praise->PlayEffect(1, 0, {});
    // A full second is well past the sound delay, so a late sound would be counted.
    single.RunFor(1.0);
    EXPECT_EQ(single.Sounds().Total(), 0) << "a single line says nothing";
}

TEST(ScoreEffectsTest, APraiseDestroyedBeforeItSpeaksStaysSilent) {
    Layer t;
    t.praise->PlayEffect(3, 0, {});
    // 0.2 s is still before the sound is due. The second that follows passes that moment, so a
    // sound that outlived its node would be heard.
    t.RunFor(0.2);
    t.Find(PRAISE)->Destroy();
    t.RunFor(1.0);
    EXPECT_EQ(t.Sounds().Count(AudioIndex::Cool), 0);
}

TEST(ScoreEffectsTest, ThePraiseFadesInHoldsFadesOutAndHides) {
    Layer t;
    const double start = t.Now();
    t.praise->PlayEffect(2, 0, {});
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 0.0f);
    // The picture is fully visible by 0.3 s, still so at 0.8 s, and hidden at 1.3 s. One frame
    // before the end its alpha is low but not yet zero.
    t.RunUntil(start + 0.3);
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 1.0f);
    t.RunUntil(start + 0.8);
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 1.0f);
    t.RunUntil(start + 1.3 - STEP);
    EXPECT_TRUE(t.Find(PRAISE)->ActiveSelf());
    EXPECT_GT(t.ScoreImage()->alpha, 0.0f);
    EXPECT_LT(t.ScoreImage()->alpha, 0.2f);
    t.app.Frame(STEP);
    EXPECT_FALSE(t.Find(PRAISE)->ActiveSelf());

    // A praise during another starts the whole fade again.
    const double second = t.Now();
    t.praise->PlayEffect(1, 0, {});
    t.RunUntil(second + 1.0);
    // The first praise would have hidden at 1.3 s. Starting the second at 1.0 s sets alpha back to
    // 0 and moves the end to 2.3 s, so the first one's end must not hide it early.
    t.praise->PlayEffect(4, 0, {});
    EXPECT_TRUE(t.Find(PRAISE)->ActiveSelf());
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 0.0f);
    t.RunUntil(second + 1.0 + 1.3 - STEP);
    EXPECT_TRUE(t.Find(PRAISE)->ActiveSelf());
    EXPECT_EQ(t.praise->imgScore->sprite, "Sprites/praise_4");
    t.app.Frame(STEP);
    EXPECT_FALSE(t.Find(PRAISE)->ActiveSelf());
}

TEST(ScoreEffectsTest, TheTutorialPraiseFliesIntoTheScoreAndHides) {
    Layer t;
    engine::Node* score = t.app.SceneRoot().AddChild("curScoreCommmon");
    score->localPosition = {0, 560, 0};
    // The score node is the target of the flight, and the guide flag picks the flight instead of
    // the fade.
    t.round.scoreNode = score;
    t.round.guide = true;

    const double start = t.Now();
    t.praise->PlayEffect(1, 13, {});
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 1.0f) << "no fade in the tutorial";
    t.RunUntil(start + 0.2);
    // The picture swells to 1.5 by 0.2 s and settles at 1.2 by 0.3 s, still in its starting place.
    // It then shrinks below 1 while it flies.
    EXPECT_NEAR(t.ScoreImage()->localScale.x, 1.5f, 1e-3f);
    t.RunUntil(start + 0.3);
    EXPECT_NEAR(t.ScoreImage()->localScale.x, 1.2f, 1e-3f);
    ExpectNear(t.ScoreImage()->localPosition, {0, 82, 0});
    t.RunUntil(start + 1.0 - STEP);
    EXPECT_TRUE(t.Find(PRAISE)->ActiveSelf());
    // The height must be over 232, well above the start at 82, on the way to the score at 560.
    EXPECT_GT(t.ScoreImage()->WorldPosition().y, 82 + 150) << "on its way up";
    EXPECT_LT(t.ScoreImage()->localScale.x, 1.0f);
    t.app.Frame(STEP);
    EXPECT_FALSE(t.Find(PRAISE)->ActiveSelf());
    ExpectNear(t.ScoreImage()->WorldPosition(), score->WorldPosition());
    // Scale and alpha end at 1 even though the picture shrank in flight, so the next praise
    // doesn't start from a shrunken one.
    ExpectNear(t.ScoreImage()->localScale, {1, 1, 1});
    EXPECT_FLOAT_EQ(t.ScoreImage()->alpha, 1.0f);
    t.RunFor(1.0);
    EXPECT_EQ(t.Sounds().Total(), 0);
}

}  // namespace
