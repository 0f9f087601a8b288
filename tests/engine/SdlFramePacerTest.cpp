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
    // Idle: the wait is long enough to sleep, short enough for timers to tick.
    EXPECT_NEAR(pacer.WaitBefore(now - FRAME), FramePacer::IDLE_WAKE_SECONDS, 1e-9);
    EXPECT_LE(FramePacer::IDLE_WAKE_SECONDS, FramePacer::MAX_STEP_SECONDS);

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

}  // namespace
