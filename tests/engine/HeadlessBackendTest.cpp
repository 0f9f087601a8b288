/*
 * Drives an App without a window through HeadlessBackend, which supplies the frame steps and keeps
 * the last list it was given to draw. Time is virtual: a span in seconds becomes a number of fixed
 * steps, and the App's clock moves by those steps. A quit request stops further frames.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "tests/support/PixelCamera.h"

namespace {

using engine::HeadlessBackend;

TEST(HeadlessBackendTest, FramesForCoversTheTimeInWholeSteps) {
    struct Case {
        double step;
        double seconds;
        int frames;
    };
    // A part step rounds up, so 0.31 s at 0.1 takes 4 frames, while 0.3 s at 0.1 must stay at 3
    // although neither number is exact in binary. Zero and negative times take none.
    const Case cases[] = {
        {1.0 / 60, 1.2, 72}, {1.0 / 60, 0.5, 30},     {1.0 / 60, 1.5, 90}, {1.0 / 60, 0.01, 1},
        {1.0 / 60, 0, 0},    {1.0 / 60, -1, 0},       {0.1, 0.3, 3},       {0.1, 0.31, 4},
        {1.0 / 30, 2, 60},   {1.0 / 60, 1.0 / 60, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadlessBackend(c.step).FramesFor(c.seconds), c.frames)
            << c.seconds << " s at " << c.step;
    }
}

TEST(HeadlessBackendTest, AdvanceRunsVirtualTimeAndKeepsWhatWasPresented) {
    engine::App app{engine::AppConfig{}};
    HeadlessBackend backend;
    testing_support::AddPixelCamera(app, "Cam");
    testing_support::AddRect(app.SceneRoot(), "A", {10, 10}, {5, 5})->AddComponent<engine::Image>();
    // 1.2 s at the default step of 1/60 is 72 frames.
    backend.Advance(app, 1.2);
    EXPECT_EQ(app.GetClock().FrameCount(), 72u);
    EXPECT_NEAR(app.GetClock().Time(), 1.2, 1e-9);
    EXPECT_EQ(backend.PresentedFrames(), 72);
    ASSERT_EQ(backend.LastPresented().items.size(), 1u);
    EXPECT_EQ(backend.LastPresented().items[0].node, app.FindNode("A"));
    EXPECT_FALSE(backend.SaveScreenshot(app, "shot.png"));
}

TEST(HeadlessBackendTest, QuitStopsThePump) {
    engine::App app{engine::AppConfig{}};
    HeadlessBackend backend(0.25);
    EXPECT_EQ(backend.NextStep(app), 0.25);
    EXPECT_TRUE(backend.Pump(app));
    backend.RunFrames(app, 2);
    backend.RequestQuit();
    EXPECT_FALSE(backend.Pump(app));
    // Does nothing after the quit, so the frame count stays at the 2 run before it.
    backend.RunFrames(app, 5);
    EXPECT_EQ(app.GetClock().FrameCount(), 2u);
    EXPECT_EQ(HeadlessBackend(0).Step(), HeadlessBackend::DEFAULT_STEP) << "a zero step would hang";
}

}  // namespace
