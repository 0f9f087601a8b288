/*
 * Runs the shipped drop marker frame by frame and reads the alpha of its picture to check the
 * pulse. Showing starts a fade from full alpha down to the low end and back, hiding drops the
 * pulse, and showing again starts it over. Time moves only when a test calls Frame, so the checks
 * can name exact frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/Sequence.h"
#include "game/board/BoardComponents.h"
#include "game/board/DropHint.h"
#include "tests/support/BoardSceneFixture.h"

namespace {

using engine::Node;
using Tessaroo::DropHint;

constexpr double STEP = boardtest::STEP;
constexpr float NEAR = 1e-3f;

// One marker made from the shipped template, on the virtual clock.
struct DropHintTest : ::testing::Test {
    // Declared before the pointer and owning the scene that the marker lives in, so hint is valid
    // for as long as the fixture is.
    engine::App app{boardtest::ShippedResources()};
    DropHint* hint = nullptr;

    // Components are registered before the prefab is instantiated, so that the template's
    // component types are known when it is built.
    DropHintTest() {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterBoardComponents(app.Registry());
        Node* node = engine::Instantiate(app, "Prefabs/DropHint", &app.SceneRoot());
        hint = node->GetComponent<DropHint>();
    }

    // The alpha is read from the picture's node, reached through Img(), not from the marker's own
    // node.
    Node* Faded() { return hint->Img()->GetNode(); }
    double Now() { return app.GetClock().Time(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    // Rounded, not cut off: a quotient a hair under 42 would otherwise become 41 and every check
    // would come a frame early.
    static int HalfBeatFrames() {
        return static_cast<int>(std::lround(DropHint::FADE_TIME / STEP));
    }
    // Takes a time on the clock, not a duration, so callers add Now(). The small slack keeps
    // rounding in the summed steps from costing one frame too many.
    void RunUntil(double seconds) {
        while (Now() < seconds - 1e-9) app.Frame(STEP);
    }
};

TEST_F(DropHintTest, ShippedMarkerIsAPictureOfItsOwnTheSizeOfACell) {
    ASSERT_NE(hint, nullptr);
    engine::Image* image = hint->Img();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->sprite.empty()) << "a marker is a picture, not a plain quad";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TESSAROO_RESOURCE_DIR) /
                                        (image->sprite + ".png")))
        << image->sprite;
    EXPECT_FLOAT_EQ(hint->GetNode()->size.x, 83.0f);
    EXPECT_FLOAT_EQ(hint->GetNode()->size.y, 83.0f);
}

TEST_F(DropHintTest, PulseKeepsItsBeatOverAMinuteWithoutDrifting) {
    hint->ShowSelf();
    const double start = Now();
    EXPECT_FLOAT_EQ(Faded()->alpha, 1.0f) << "full at once";
    const int halfBeatFrames = HalfBeatFrames();
    // The loop below covers 90 half beats of 42 frames, 3780 frames or 63 seconds. A small error
    // in each beat would add up and show at the later turns.
    ASSERT_EQ(halfBeatFrames, 42) << "0.7 s each way";
    float previous = Faded()->alpha;
    // Every half beat the alpha has reached its end and turned; in between it
    // only moves towards that end.
    for (int half = 1; half <= 90; ++half) {
        // Odd half beats go down from full and even ones come back up.
        const bool fading = half % 2 == 1;
        for (int frame = 0; frame < halfBeatFrames; ++frame) {
            app.Frame(STEP);
            const float now = Faded()->alpha;
            if (fading) {
                ASSERT_LE(now, previous + 1e-6f) << "half beat " << half;
            } else {
                ASSERT_GE(now, previous - 1e-6f) << "half beat " << half;
            }
            ASSERT_GE(now, DropHint::LOW_ALPHA - 1e-4f);
            ASSERT_LE(now, 1.0f + 1e-4f);
            // Carried over from one half beat to the next, so the first frame after a turn is
            // compared with the end just reached.
            previous = now;
        }
        ASSERT_NEAR(Faded()->alpha, fading ? DropHint::LOW_ALPHA : 1.0f, NEAR)
            << "at " << Now() - start << " s";
    }
    EXPECT_TRUE(hint->Pulse()->IsPlaying());
}

TEST_F(DropHintTest, ShowingAgainStartsTheBeatOverFromFull) {
    hint->ShowSelf();
    // Kept so that the old pulse can still be asked about after the second ShowSelf replaces it.
    const engine::SequencePtr first = hint->Pulse();
    RunUntil(Now() + 0.5);
    // Makes sure the fade is well under way, or the return to 1 below would prove nothing.
    ASSERT_LT(Faded()->alpha, 0.6f);
    hint->ShowSelf();
    EXPECT_FALSE(first->IsActive()) << "one pulse per marker, never two fighting";
    EXPECT_FLOAT_EQ(Faded()->alpha, 1.0f);
    // Had the first beat gone on, this point would be 1.2 s into it, 0.5 s into the way up, and
    // not at the low end.
    Frames(HalfBeatFrames());
    EXPECT_NEAR(Faded()->alpha, DropHint::LOW_ALPHA, NEAR) << "the beat counts from the re-show";
    Frames(HalfBeatFrames());
    EXPECT_NEAR(Faded()->alpha, 1.0f, NEAR);
}

TEST_F(DropHintTest, HiddenMarkerStopsWhereItWasAndComesBackFull) {
    hint->ShowSelf();
    RunUntil(Now() + 0.3);
    hint->HideSelf();
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_FALSE(hint->Pulse());
    const float left = Faded()->alpha;
    // One second reaches past the first turn: a pulse left running would be at 1.3 s, on its way
    // up again.
    RunUntil(Now() + 1.0);
    EXPECT_FLOAT_EQ(Faded()->alpha, left) << "nothing fades a hidden marker";
    hint->ShowSelf();
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_FLOAT_EQ(Faded()->alpha, 1.0f);
}

}  // namespace
