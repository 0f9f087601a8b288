// The pointing finger's two loops on the virtual clock: where the finger,
// its picture and the ripple are at chosen times, and what pausing,
// resuming and starting again do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/TweenManager.h"
#include "tests/support/GuideFixture.h"

namespace {

using guidetest::GuideScene;
using guidetest::STEP;

constexpr float NEAR = 1e-3f;
constexpr const char* OPEN = "Sprites/finger_open";
constexpr const char* PRESS = "Sprites/finger_press";

class GuideMaskTest : public GuideScene {
protected:
    GuideMaskTest() {
        root->SetActive(true);  // the driver shows the mask
        Frames(1);
    }

    // Starts a loop between frames: its time then counts whole frames from here.
    void StartDrag(float slotX, engine::Rect target) {
        mask->UpdateRect2({slotX, 1234, 0, 0});  // only x: the height is the tray's
        mask->UpdateRect1(target);
        mask->StartFinger(1);
        _startFrame = app->GetClock().FrameCount();
    }
    void StartHoldBox(float slotX) {
        mask->UpdatePointer2({slotX, 1234, 0, 0});
        mask->UpdatePointer1({250, -615, 180, 180});
        mask->StartFingerPos(103);
        _startFrame = app->GetClock().FrameCount();
    }
    // Runs to `seconds` after the loop started.
    void At(double seconds) {
        const auto frame = _startFrame + static_cast<std::uint64_t>(std::lround(seconds / STEP));
        while (app->GetClock().FrameCount() < frame) app->Frame(STEP);
    }
    void ExpectAt(engine::Node* node, float x, float y) const {
        EXPECT_NEAR(node->localPosition.x, x, NEAR);
        EXPECT_NEAR(node->localPosition.y, y, NEAR);
    }

private:
    std::uint64_t _startFrame = 0;
};

TEST_F(GuideMaskTest, TrayHeightComesFromTheTrayMarker) {
    EXPECT_EQ(mask->TrayHeight(), -400);
    mask->UpdateRect2({-227, 99, 0, 0});
    EXPECT_EQ(mask->vecStart, (engine::Vec3{-227, -400, 0}));
    mask->UpdateRect1({41.5f, -140.5f, 249, 83});
    EXPECT_EQ(mask->vecTarget, (engine::Vec3{41.5f, -140.5f, 0}));
    mask->UpdatePointer2({227, 99, 0, 0});
    EXPECT_EQ(mask->vecStart, (engine::Vec3{227, -400, 0}));
    mask->UpdatePointer1({250, -615, 0, 0});
    EXPECT_EQ(mask->vecTarget, (engine::Vec3{250, -615, 0}));
}

// Pick up at (0, -400) + (10, 75), drop at (41.5, -140.5) + (10, 50); the
// image rests at (1, -129) inside the finger and the ripple at (-10, -60),
// both 38 lower in the drag loop (the fingertip under the piece).
TEST_F(GuideMaskTest, DragLoopPicksPressesDragsAndLetsGoOnTime) {
    StartDrag(0, {41.5f, -140.5f, 0, 0});
    engine::Node* image = FingerImage();
    engine::Node* ripple = Ripple();
    EXPECT_TRUE(Finger()->ActiveInHierarchy());
    ExpectAt(Finger(), 300, -500);
    EXPECT_EQ(FingerSprite(), OPEN);
    EXPECT_FALSE(ripple->ActiveInHierarchy());

    struct Sample {
        double time;
        float fingerX, fingerY;
        const char* sprite;
        float imageScale;
    };
    const Sample path[] = {
        {0.25, 82.5f, -368.75f, OPEN, 1},  // default ease: three quarters of the way
        {0.5, 10, -325, OPEN, 1},
        {0.55, 10, -325, PRESS, 0.95f},
        {0.6, 10, -325, PRESS, 0.9f},
        {1.9, 10, -325, PRESS, 0.9f},
        {2.3, 41.125f, -149.125f, PRESS, 0.9f},
        {2.7, 51.5f, -90.5f, PRESS, 0.9f},
        {2.8, 51.5f, -90.5f, OPEN, 1},
        {4.5, 51.5f, -90.5f, OPEN, 1},
        {4.6, 300, -500, OPEN, 1},
        {5.1, 10, -325, OPEN, 1},
        {5.15, 10, -325, PRESS, 0.95f},
    };
    for (const Sample& s : path) {
        At(s.time);
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        ExpectAt(Finger(), s.fingerX, s.fingerY);
        EXPECT_EQ(FingerSprite(), s.sprite);
        EXPECT_NEAR(image->localScale.x, s.imageScale, NEAR);
    }
}

TEST_F(GuideMaskTest, DragLoopNudgesTheImageAndRipplesAtPressAndRelease) {
    StartDrag(0, {41.5f, -140.5f, 0, 0});
    engine::Node* image = FingerImage();
    engine::Node* ripple = Ripple();
    struct Sample {
        double time;
        float imageX, imageY;
        bool rippleShown;
        float rippleX, rippleY, rippleAlpha, rippleScale;
    };
    const Sample samples[] = {
        {0.55, 1, -167, false, 0, 0, 0, 0},
        // Default ease (OutQuad) a quarter into the nudge: 0.4375 of the way.
        {0.6, -0.3125f, -169.1875f, true, -10, -98, 0, 0.1f},
        {0.75, -2, -172, true, -10, -98, 0.51f, 0.40586f},
        {1.1, -2, -172, true, -10, -98, 1, 0.87344f},
        {1.4, -2, -172, true, -10, -98, 1, 1},
        {1.9, -2, -172, true, -10, -98, 0, 0.1f},
        {2.8, -2, -172, true, -10, -78, 0, 0.1f},
        {3.6, -2, -172, true, -10, -78, 0.9f, 1},
        {3.8, 2, -162, true, -10, -78, 0.9f, 1},
        {4.65, 1, -167, true, -10, -78, 0, 0.1f},  // the next pass, the image at rest
    };
    for (const Sample& s : samples) {
        At(s.time);
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        ExpectAt(image, s.imageX, s.imageY);
        EXPECT_EQ(ripple->ActiveInHierarchy(), s.rippleShown);
        if (!s.rippleShown) continue;
        ExpectAt(ripple, s.rippleX, s.rippleY);
        EXPECT_NEAR(ripple->alpha, s.rippleAlpha, NEAR);
        EXPECT_NEAR(ripple->localScale.x, s.rippleScale, NEAR);
    }
}

// Pick up at the slot + (30, 90), go to the hold box + (30, 90).
TEST_F(GuideMaskTest, HoldBoxLoopGoesFromTheSlotToTheHoldBoxWithoutARipple) {
    StartHoldBox(0);
    engine::Node* image = FingerImage();
    ExpectAt(Finger(), 300, -370);
    struct Sample {
        double time;
        float fingerX, fingerY;
        const char* sprite;
        float imageX, imageY, imageScale;
    };
    // Over the box the finger stops at -501, not 90 above the box's middle
    // (-525): the hand, 204 deep below the finger, then ends at the box's
    // lower edge (-705) instead of below the screen.
    const Sample samples[] = {
        {0.25, 97.5f, -325, OPEN, 1, -129, 1},
        {0.5, 30, -310, OPEN, 1, -129, 1},
        {0.55, 30, -310, PRESS, 1, -129, 0.95f},
        {1.1, 30, -310, PRESS, -2, -134, 0.9f},
        {1.5, 217.5f, -453.25f, PRESS, -2, -134, 0.9f},
        {1.9, 280, -501, PRESS, -2, -134, 0.9f},
        {2.0, 280, -501, PRESS, -2, -134, 1},
        {2.2, 280, -501, PRESS, 2, -124, 1},
        {2.9, 280, -501, PRESS, 2, -124, 1},
        {3.25, 97.5f, -325, OPEN, 1, -129, 1},  // the second pass
    };
    for (const Sample& s : samples) {
        At(s.time);
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        ExpectAt(Finger(), s.fingerX, s.fingerY);
        EXPECT_EQ(FingerSprite(), s.sprite);
        ExpectAt(image, s.imageX, s.imageY);
        EXPECT_NEAR(image->localScale.x, s.imageScale, NEAR);
        EXPECT_FALSE(Ripple()->ActiveInHierarchy());
    }
}

TEST_F(GuideMaskTest, ResumingStartsOverFromThePickUp) {
    StartDrag(0, {41.5f, -140.5f, 0, 0});
    At(2.3);  // mid-drag, pressing, the ripple up
    ASSERT_EQ(FingerSprite(), PRESS);
    mask->PauseFinger();
    EXPECT_FALSE(Finger()->ActiveInHierarchy());
    EXPECT_FALSE(Ripple()->ActiveInHierarchy());
    const engine::Vec3 frozen = Finger()->localPosition;
    RunFor(1);
    EXPECT_EQ(Finger()->localPosition, frozen) << "paused";

    mask->ResumeFinger();
    EXPECT_TRUE(Finger()->ActiveInHierarchy());
    EXPECT_TRUE(mask->IsFingerPlaying());
    ExpectAt(Finger(), 300, -500);
    EXPECT_EQ(FingerSprite(), OPEN);
    EXPECT_NEAR(FingerImage()->localScale.x, 1, NEAR);
    EXPECT_FALSE(Ripple()->ActiveInHierarchy());
    RunFor(0.25);
    ExpectAt(Finger(), 82.5f, -368.75f);
    RunFor(0.25);
    ExpectAt(Finger(), 10, -325);
    RunFor(0.05);
    EXPECT_EQ(FingerSprite(), PRESS);
    RunFor(0.05);
    EXPECT_TRUE(Ripple()->ActiveInHierarchy()) << "the press ripple comes back with the press";
}

TEST_F(GuideMaskTest, PauseAndResumeWithoutALoopDoNothing) {
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        mask->PauseFinger();
        mask->ResumeFinger();
        EXPECT_FALSE(mask->HasFingerSequence());
        EXPECT_FALSE(Finger()->ActiveInHierarchy());
        EXPECT_EQ(app->Tweens().ActiveCount(), 0u);
        RunFor(0.5);
        EXPECT_FALSE(Finger()->ActiveInHierarchy());
    };
    check("never started");
    StartDrag(0, {41.5f, -140.5f, 0, 0});
    RunFor(1);
    mask->StopFinger();
    EXPECT_FALSE(Ripple()->ActiveInHierarchy());
    check("stopped");
}

TEST_F(GuideMaskTest, StartingAgainLeavesOneLoopOnTheNewPath) {
    StartDrag(0, {41.5f, -140.5f, 0, 0});
    RunFor(1);  // pressing, the image nudged
    StartDrag(-227, {0, 150, 0, 0});
    EXPECT_EQ(app->Tweens().ActiveCount(), 1u);
    ExpectAt(Finger(), 73, -500);
    ExpectAt(FingerImage(), 1, -167);  // the image back where it rests in this loop
    At(0.5);
    ExpectAt(Finger(), -217, -325);
    At(2.7);
    ExpectAt(Finger(), 10, 200);
    EXPECT_EQ(app->Tweens().ActiveCount(), 1u);

    StartHoldBox(227);
    EXPECT_EQ(app->Tweens().ActiveCount(), 1u);
    At(0.5);
    ExpectAt(Finger(), 257, -310);
}

}  // namespace
