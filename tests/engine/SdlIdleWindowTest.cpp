// The window's loop once nothing moves, on real time through SDL's dummy video
// driver (no display needed): it presents no frame and walks no scene until an
// event or the app's next moment, and that moment comes on time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Image.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/PixelCamera.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

// Runs the window's own loop, Pump, then Frame with the step from NextStep, then Present, and
// checks what happens while it sleeps. Pump is where an idle loop waits, so the sleep is ended
// either by events pushed from a second thread or by a call due in the app's scheduler. Times are
// real seconds on a steady clock, and counts of scene walks taken around a sleep show whether work
// was done in it. The measuring loops run until a quit event makes Pump return false.
double SecondsSince(Clock::time_point start) {
    return duration<double>(Clock::now() - start).count();
}

// SDL_PushEvent may be called from any thread, which lets a helper thread wake a Pump that is
// waiting.
void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

struct SdlIdleWindowTest : ::testing::Test {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::SdlBackend> window;
    engine::Node* box = nullptr;

    void SetUp() override {
        engine::AppConfig config;
        config.screenWidth = 1;  // the window sets the real size
        config.screenHeight = 1;
        app = std::make_unique<engine::App>(config);
        engine::SdlOptions options;
        options.width = 200;
        options.height = 100;
        options.hidden = true;
        // With no display to wait for, the pace and the sleep come from the loop's own waiting.
        options.vsync = false;
        options.videoDriver = "dummy";
        options.audioDriver = "none";
        window = std::make_unique<engine::SdlBackend>(*app, options);
        testing_support::AddPixelCamera(*app, "Camera");
        box = testing_support::AddRect(app->SceneRoot(), "Box", {30, 50}, {20, 20});
        box->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
    }
    // Runs frames as the window loop does until it goes to sleep.
    void SettleUntilIdle() {
        // The bound of 30 frames makes a window that never settles fail below instead of hanging
        // the test.
        for (int i = 0; i < 30 && !window->Idle(); ++i) {
            ASSERT_TRUE(window->Pump(*app));
            app->Frame(window->NextStep(*app));
            window->Present(*app);
        }
        ASSERT_TRUE(window->Idle()) << app->DescribePending();
    }
    void TearDown() override {
        // The window was built on a reference to the app, so it is destroyed first.
        window.reset();
        app.reset();
    }
};

TEST_F(SdlIdleWindowTest, AfterTheLastAnimationNoFrameIsPresentedAndNoSceneWalkedUntilAnEvent) {
    app->Tweens().MoveX(box, 150, 0.3f);
    // Shared by the two threads: the loop sets idle, which starts the closer's two seconds, and
    // the closer sets quitSent. The plain variables below are touched by the loop's thread alone.
    std::atomic<bool> idle{false}, quitSent{false};
    // Two seconds of real time after the loop went to sleep, the window is
    // closed; a loop that never sleeps is stopped after twenty.
    std::thread closer([&] {
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        while (!idle && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Set before the event is pushed, so the pass that the event wakes already sees it.
        quitSent = true;
        PushQuit();
    });
    const auto start = Clock::now();
    double endedAt = -1, idleAt = -1, quitSeenAt = -1;
    std::uint64_t walksAtIdle = 0, walksAtQuit = 0;
    int drawnAtIdle = 0, drawnAtQuit = 0;
    while (window->Pump(*app)) {
        // The pass woken by the quit still enters the body. The counts are taken before Frame and
        // Present can add to them, so they describe the sleep alone.
        if (quitSent && quitSeenAt < 0) {
            quitSeenAt = SecondsSince(start);
            walksAtQuit = app->SceneWalks();
            drawnAtQuit = window->DrawnFrames();
        }
        app->Frame(window->NextStep(*app));
        window->Present(*app);
        if (endedAt < 0 && app->Tweens().ActiveCount() == 0) endedAt = SecondsSince(start);
        // Idle alone could also mean a sleep towards a known moment. A QuietFor beyond a billion
        // seconds shows that nothing is pending at all.
        if (endedAt >= 0 && !idle && window->Idle() && app->QuietFor() > 1e9) {
            idleAt = SecondsSince(start);
            walksAtIdle = app->SceneWalks();
            drawnAtIdle = window->DrawnFrames();
            // Set after the readings above, so the closer's two seconds begin only once they are
            // taken.
            idle = true;
        }
    }
    // Joined before the first ASSERT: a fatal failure returns from the test, and destroying a
    // thread that is still joinable ends the whole process.
    closer.join();
    ASSERT_TRUE(idle) << "the loop never went to sleep: " << app->DescribePending();
    ASSERT_GE(quitSeenAt, 0);
    EXPECT_NEAR(endedAt, 0.3, 0.2) << "the move plays on real time";
    EXPECT_LT(idleAt - endedAt, 0.25) << "a few settling frames, then sleep";
    // Shows that the equal counts below span a real sleep of about two seconds.
    EXPECT_GE(quitSeenAt - idleAt, 1.9);
    EXPECT_EQ(walksAtQuit, walksAtIdle) << "a scene walked while nothing moved";
    EXPECT_EQ(drawnAtQuit, drawnAtIdle) << "a frame presented while nothing moved";
    EXPECT_FLOAT_EQ(box->localPosition.x, 150);
}

TEST_F(SdlIdleWindowTest, ASleepingWindowWakesForTheNextDelayedCallOnTime) {
    // Settled first: the call is armed while the loop sleeps.
    SettleUntilIdle();
    // An ASSERT inside SettleUntilIdle leaves only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    const auto start = Clock::now();
    const double armedAt = app->GetClock().Time();
    const std::uint64_t walksAtArming = app->SceneWalks();
    double firedAfter = -1, gameTimeAtFiring = -1;
    std::uint64_t walksToFire = 0;
    // The due moment is on the app's clock, while firedAfter is measured on the real one. Both
    // count from the arming, so both should come to about 1. The callback runs inside Frame, and
    // its quit then ends the loop.
    app->GetScheduler().AddCall(nullptr, "Ring", armedAt + 1.0, 0, [&] {
        firedAfter = SecondsSince(start);
        gameTimeAtFiring = app->GetClock().Time() - armedAt;
        walksToFire = app->SceneWalks() - walksAtArming;
        PushQuit();
    });
    while (window->Pump(*app)) {
        app->Frame(window->NextStep(*app));
        window->Present(*app);
        // Checked between frames, so it stops a loop that keeps running without the call ever
        // firing.
        ASSERT_LT(SecondsSince(start), 10) << app->DescribePending();
    }
    ASSERT_GE(firedAfter, 0);
    EXPECT_NEAR(firedAfter, 1.0, 0.3) << "on real time, not in clamped steps";
    // The frame after the sleep has to step by the whole second slept. A clamped step would leave
    // the game clock behind and the call not yet due.
    EXPECT_NEAR(gameTimeAtFiring, 1.0, 0.05);
    // One sleep and the frame that runs it, not sixty frames a second.
    EXPECT_LE(walksToFire, 2u);
}

TEST_F(SdlIdleWindowTest, ASleepingWindowWakesAtOnceForATouchButNotForHovering) {
    SettleUntilIdle();
    if (HasFatalFailure()) return;
    const auto start = Clock::now();
    // Written by the player thread just before each push, so a wake-up caused by an event cannot
    // be timed earlier than its mark.
    std::atomic<double> hoveredAt{-1}, pressedAt{-1};
    std::thread player([&] {
        auto push = [](Uint32 type) {
            SDL_Event event{};
            event.type = type;
            if (type == SDL_MOUSEMOTION) {
                event.motion.x = 40;
                event.motion.y = 40;
            } else {
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = 40;
                event.button.y = 40;
            }
            SDL_PushEvent(&event);
        };
        // The hover comes at about 0.3 s, the press at 0.6 s and the quit at 1.1 s. The first
        // wake-up therefore tells which of them ended the sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hoveredAt = SecondsSince(start);
        push(SDL_MOUSEMOTION);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pressedAt = SecondsSince(start);
        push(SDL_MOUSEBUTTONDOWN);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PushQuit();
    });
    std::vector<double> woken;
    bool pressSeen = false;
    while (window->Pump(*app)) {
        // Taken right after Pump returns, before the frame's own work can add to the measured
        // delay.
        woken.push_back(SecondsSince(start));
        app->Frame(window->NextStep(*app));
        window->Present(*app);
        // Remembered across frames, so the answer does not depend on the pointer's state when the
        // loop ends.
        pressSeen = pressSeen || app->Input().IsPointerDown();
    }
    player.join();
    ASSERT_FALSE(woken.empty());
    EXPECT_GE(woken.front(), pressedAt.load())
        << "hovering at " << hoveredAt.load() << " s ran a frame";
    EXPECT_LT(woken.front() - pressedAt.load(), 0.1) << "the press waited for something";
    EXPECT_TRUE(pressSeen);
}

}  // namespace
