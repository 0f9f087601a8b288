// Real-time pacing of the window's frames, on made-up times.
#include <gtest/gtest.h>

#include "engine/backend/sdl/FramePacer.h"

namespace {

using engine::FramePacer;

constexpr double FRAME = FramePacer::TARGET_FRAME_SECONDS;

TEST(SdlFramePacer, StepIsTheRealTimeBetweenFramesClamped) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(100.0), FRAME);  // nothing to measure yet
    EXPECT_NEAR(pacer.BeginFrame(100.02), 0.02, 1e-9);
    // A stall (a dragged window, a debugger) does not jump the game ahead.
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(103.0), FramePacer::MAX_STEP_SECONDS);
    // A clock that steps back answers no time rather than negative time.
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(102.0), 0);
}

TEST(SdlFramePacer, CapsTheFrameRateWhenNothingElseWaits) {
    FramePacer pacer;
    EXPECT_EQ(pacer.WaitBefore(5.0), 0);
    pacer.BeginFrame(5.0);
    pacer.EndFrame(true, false);
    EXPECT_NEAR(pacer.WaitBefore(5.004), FRAME - 0.004, 1e-9);
    // A slow frame (or vsync having waited already) needs no more waiting.
    EXPECT_EQ(pacer.WaitBefore(5.0 + FRAME), 0);
    EXPECT_EQ(pacer.WaitBefore(5.05), 0);
}

TEST(SdlFramePacer, IdlesAfterQuietFramesAndWakesOnInputOrChange) {
    FramePacer pacer;
    double now = 0;
    auto frame = [&](bool changed, bool input) {
        pacer.Plan(FramePacer::FOREVER);  // nothing pending in the app
        pacer.BeginFrame(now);
        pacer.EndFrame(changed, input);
        now += FRAME;
    };
    for (int i = 0; i < FramePacer::QUIET_FRAMES_BEFORE_IDLE - 1; ++i) {
        frame(false, false);
        EXPECT_FALSE(pacer.Idle()) << i;
    }
    frame(false, false);
    EXPECT_TRUE(pacer.Idle());
    // Idle with nothing pending: no timer at all, only an event ends the wait.
    EXPECT_EQ(pacer.WaitBefore(now), FramePacer::FOREVER);

    frame(false, true);  // a touch
    EXPECT_FALSE(pacer.Idle());
    for (int i = 0; i < FramePacer::QUIET_FRAMES_BEFORE_IDLE; ++i) frame(false, false);
    EXPECT_TRUE(pacer.Idle());
    frame(true, false);  // a timer started something moving
    EXPECT_FALSE(pacer.Idle());
    for (int i = 0; i < FramePacer::QUIET_FRAMES_BEFORE_IDLE; ++i) frame(false, false);
    pacer.Wake();  // the window was uncovered
    EXPECT_FALSE(pacer.Idle());
}

TEST(SdlFramePacer, PendingWorkSetsTheWait) {
    struct Case {
        const char* what;
        double quietFor;
        bool idle;
        double wait;  // after the frame that began at 10
    };
    const Case cases[] = {
        {"a tween animates", 0, false, FRAME},
        {"due within the frame", FRAME / 2, false, FRAME},
        {"a delayed call in 2.5 s", 2.5, true, 2.5},
        {"nothing pending", FramePacer::FOREVER, true, FramePacer::FOREVER},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        for (int i = 0; i <= FramePacer::QUIET_FRAMES_BEFORE_IDLE; ++i) {
            pacer.Plan(c.quietFor);
            pacer.BeginFrame(10 - (FramePacer::QUIET_FRAMES_BEFORE_IDLE - i) * FRAME);
            pacer.EndFrame(false, false);
        }
        pacer.Plan(c.quietFor);
        EXPECT_EQ(pacer.Idle(), c.idle) << c.what;
        if (c.wait == FramePacer::FOREVER) {
            EXPECT_EQ(pacer.WaitBefore(10), FramePacer::FOREVER) << c.what;
        } else {
            EXPECT_NEAR(pacer.WaitBefore(10), c.wait, 1e-9) << c.what;
        }
    }
}

TEST(SdlFramePacer, ASleepTowardsAMomentStepsToItButAStallStaysClamped) {
    FramePacer pacer;
    double now = 0;
    for (int i = 0; i <= FramePacer::QUIET_FRAMES_BEFORE_IDLE; ++i) {
        pacer.Plan(2.0);
        pacer.BeginFrame(now);
        pacer.EndFrame(false, false);
        now += FRAME;
    }
    const double begun = now - FRAME;
    pacer.Plan(2.0);
    ASSERT_TRUE(pacer.Idle());
    // Woken at the moment: the clock reaches it, so the delayed call runs now.
    EXPECT_NEAR(pacer.BeginFrame(begun + 2.001), 2.001, 1e-9);
    pacer.EndFrame(false, false);
    // Slept past it by far (a suspended machine): no more than the plan and one stall.
    pacer.Plan(2.0);
    EXPECT_NEAR(pacer.BeginFrame(begun + 2.001 + 600), 2.0 + FramePacer::MAX_STEP_SECONDS, 1e-9);
    pacer.EndFrame(false, false);
    // A sleep with nothing pending ends on an event: its step stays clamped.
    pacer.Plan(FramePacer::FOREVER);
    ASSERT_TRUE(pacer.Idle());
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(begun + 1000), FramePacer::MAX_STEP_SECONDS);
    // Running frames (not idle) keeps the usual clamp even with a far moment.
    pacer.EndFrame(true, false);
    pacer.Plan(5.0);
    EXPECT_FALSE(pacer.Idle());
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(begun + 1003), FramePacer::MAX_STEP_SECONDS);
}

}  // namespace
