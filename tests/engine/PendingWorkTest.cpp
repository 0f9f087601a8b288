// What the app has pending (App::QuietFor): what lets an idle window sleep,
// and for how long, without missing a delayed call, a tween or a task.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::App;
using engine::Behaviour;
using engine::Node;

constexpr double STEP = 1.0 / 60;
constexpr double FOREVER = std::numeric_limits<double>::infinity();

// A countdown of its own in Update, as the rewarded video's overlay has.
class Countdown : public Behaviour {
public:
    double left = 0;
    std::function<void()> onDone;
    bool NeedsFrames() const override { return left > 0; }

protected:
    void Update(float deltaTime) override {
        if (left <= 0) return;
        left -= deltaTime;
        if (left <= 0 && onDone) onDone();
    }
};

struct PendingWorkTest : ::testing::Test {
    App app{engine::AppConfig{}};
    Node* node = app.SceneRoot().AddChild("Box");
    Countdown* owner = node->AddComponent<Countdown>();
    int fired = 0;
    double firedAt = -1;

    void SetUp() override { app.Frame(STEP); }  // the behaviour has started

    void Fire() {
        ++fired;
        firedAt = app.GetClock().Time();
    }

    // Frames as an idle window runs them: while the app is quiet, one frame
    // whose step is the whole quiet time (the sleep); while busy, 60 a
    // second. Answers the frames run until `done`, at most `limit`.
    int RunLikeAWindow(const std::function<bool()>& done, int limit = 2000) {
        int frames = 0;
        while (!done() && frames < limit) {
            const double quiet = app.QuietFor();
            if (quiet == FOREVER) break;  // asleep until an event: nothing would come
            app.Frame(quiet > STEP ? quiet : STEP);
            ++frames;
        }
        return frames;
    }
};

TEST_F(PendingWorkTest, NothingPendingMeansSleepUntilAnEvent) {
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER);
    EXPECT_EQ(app.DescribePending(), "nothing");
    // Something changed outside the frames: one frame comes, then sleep again.
    app.RequestFrame();
    EXPECT_EQ(app.QuietFor(), 0);
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER);
}

TEST_F(PendingWorkTest, ATimerKeepsItBusyUntilItsMomentAndNotAFrameLonger) {
    struct Case {
        const char* what;
        std::function<void(PendingWorkTest&)> arm;
        double due;  // game seconds from arming
    };
    const Case cases[] = {
        {"a named delayed call",
         [](PendingWorkTest& t) { t.owner->Invoke("Fire", 1.25, [&t] { t.Fire(); }); }, 1.25},
        {"a tween's delayed call",
         [](PendingWorkTest& t) { t.app.Tweens().DelayedCall(0.8f, [&t] { t.Fire(); }); }, 0.8},
        {"a sequence's interval after its move",
         [](PendingWorkTest& t) {
             auto s = t.app.Tweens().Sequence();
             s->Append(t.app.Tweens().MoveX(t.node, 50, 0.25f))
                 .AppendInterval(1.0f)
                 .AppendCallback([&t] { t.Fire(); });
         },
         1.25},
        {"a tween waiting out its delay",
         [](PendingWorkTest& t) {
             t.app.Tweens().MoveX(t.node, 80, 0.5f)->SetDelay(2.0f).OnComplete([&t] { t.Fire(); });
         },
         2.5},
        {"a task that says when it has work",
         [](PendingWorkTest& t) {
             const double due = t.app.GetClock().Time() + 0.6;
             t.owner->StartTask(
                 [&t, due](float) {
                     if (t.app.GetClock().Time() + engine::Scheduler::TIME_TOLERANCE < due)
                         return true;
                     t.Fire();
                     return false;
                 },
                 [&t, due] { return due - t.app.GetClock().Time(); });
         },
         0.6},
        {"a behaviour counting down in Update",
         [](PendingWorkTest& t) {
             t.owner->onDone = [&t] { t.Fire(); };
             t.owner->left = 0.4;
             t.app.RequestFrame();  // started outside its Update
         },
         0.4},
    };
    for (const Case& c : cases) {
        fired = 0;
        const double armed = app.GetClock().Time();
        c.arm(*this);
        EXPECT_LT(app.QuietFor(), FOREVER) << c.what;
        RunLikeAWindow([&] { return fired > 0; });
        ASSERT_EQ(fired, 1) << c.what << ": the sleep outlasted it";
        EXPECT_NEAR(firedAt - armed, c.due, 2 * STEP) << c.what;
        // Done: nothing left, so the window would sleep with no timeout.
        app.Frame(STEP);
        EXPECT_EQ(app.QuietFor(), FOREVER) << c.what << ": " << app.DescribePending();
    }
}

TEST_F(PendingWorkTest, SleepsAcrossAWaitInsteadOfRunningItsFrames) {
    owner->Invoke("Fire", 3.0, [this] { Fire(); });
    const int frames = RunLikeAWindow([&] { return fired > 0; });
    EXPECT_EQ(fired, 1);
    // Three seconds of nothing happening are one sleep and the frame that
    // runs the call, not 180 frames.
    EXPECT_LE(frames, 2);
}

TEST_F(PendingWorkTest, MovingTweensAndLiveCountdownsNeedEveryFrame) {
    engine::TweenPtr move = app.Tweens().MoveX(node, 100, 0.5f);
    EXPECT_EQ(app.QuietFor(), 0) << "made this frame: it starts on the next";
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), 0);
    move->Pause();
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER) << "a paused tween waits for whoever pauses it";
    move->Play();
    for (int i = 0; i < 40; ++i) app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER) << app.DescribePending();

    owner->left = 0.2;
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), 0);
    EXPECT_NE(app.DescribePending().find("behaviour on Box"), std::string::npos)
        << app.DescribePending();
    // Switched off, its Update does not run, so it needs no frames.
    owner->SetEnabled(false);
    app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER);
    owner->SetEnabled(true);
    for (int i = 0; i < 15; ++i) app.Frame(STEP);
    EXPECT_EQ(app.QuietFor(), FOREVER);
}

TEST_F(PendingWorkTest, ATaskWithoutAWordNeedsEveryFrameUntilItEnds) {
    int steps = 0;
    owner->StartTask([&](float) { return ++steps < 5; });
    int frames = 0;
    while (app.QuietFor() == 0 && frames < 100) {
        app.Frame(STEP);
        ++frames;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(app.QuietFor(), FOREVER);
}

}  // namespace
