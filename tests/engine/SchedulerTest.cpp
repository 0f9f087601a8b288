/*
 * Checks on which frame delayed calls, repeating calls and per-frame tasks run, and what stops
 * them. Timed binds three names to operations that append "name@frame" to the fixture's log; tests
 * schedule them, step the app by sixtieths of a second and compare the log. Frame numbers
 * therefore stand for times, such as 0.1 s for frame 6.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"

namespace {

using engine::App;
using engine::Behaviour;
using engine::Node;

constexpr double STEP = 1.0 / 60;

// Logs the frame on which each named operation runs.
class Timed : public Behaviour {
public:
    explicit Timed(std::vector<std::string>& log) : _log(log) {}

protected:
    void Awake() override {
        for (const char* name : {"GameOver", "ShowVideoAd", "Tick"}) {
            // The lambda keeps a copy of the pointer, which stays good after the loop because it
            // points at a string literal.
            Bind(name, [this, name] {
                _log.push_back(std::string(name) + "@" +
                               std::to_string(GetApp().GetClock().FrameCount()));
            });
        }
    }

private:
    std::vector<std::string>& _log;
};

// The log is declared before the app, so it is destroyed after the component that holds a
// reference to it.
struct SchedulerTest : ::testing::Test {
    std::vector<std::string> log;
    App app{engine::AppConfig{}};
    Node* node = app.SceneRoot().AddChild("Round");
    Timed* timed = node->AddComponent<Timed>(log);

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(STEP);
    }
};

TEST_F(SchedulerTest, NamedCallsRunOnTheFrameTheirTimeIsReached) {
    timed->Invoke("GameOver", 0.5);
    timed->Invoke("ShowVideoAd", 2.0);
    RunFrames(130);
    // 0.5 s is frame 30 and 2.0 s frame 120 at 60 frames a second, not one later.
    EXPECT_EQ(log, (std::vector<std::string>{"GameOver@30", "ShowVideoAd@120"}));
}

TEST_F(SchedulerTest, CancelByNameLeavesTheOthers) {
    timed->Invoke("GameOver", 0.5);
    timed->Invoke("ShowVideoAd", 0.5);
    // A second call under the same name, at another time: one cancel has to remove both.
    timed->Invoke("GameOver", 1.0);
    EXPECT_TRUE(timed->IsInvoking("GameOver"));
    timed->CancelInvoke("GameOver");
    EXPECT_FALSE(timed->IsInvoking("GameOver"));
    RunFrames(90);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowVideoAd@30"}));
}

TEST_F(SchedulerTest, CancelAllAndDestroyStopEveryCall) {
    timed->Invoke("GameOver", 0.5);
    timed->InvokeRepeating("Tick", 0.1, 0.1);
    RunFrames(13);  // Tick at frames 6 and 12
    timed->CancelInvoke();
    RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"Tick@6", "Tick@12"}));

    timed->Invoke("GameOver", 0.1);
    // Destroyed before the call falls due six frames later.
    node->Destroy();
    RunFrames(30);
    EXPECT_EQ(log.size(), 2u) << "a call dies with its behaviour";
}

TEST_F(SchedulerTest, CallsSurviveDeactivationButTasksStop) {
    int taskRuns = 0;
    timed->StartTask([&](float) {
        ++taskRuns;
        return true;
    });
    timed->Invoke("GameOver", 0.1);
    RunFrames(2);
    node->SetActive(false);
    RunFrames(10);
    // The task ran on the two frames before deactivation and on none of the ten after it, while
    // the call still came on frame 6.
    EXPECT_EQ(taskRuns, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"GameOver@6"}));
}

TEST_F(SchedulerTest, TaskEndsWhenItsStepSaysSo) {
    int runs = 0;
    // The third run returns false, which ends the task; seven more frames add nothing.
    timed->StartTask([&](float) { return ++runs < 3; });
    const int stopped = timed->StartTask([&](float) { return true; });
    timed->StopTask(stopped);
    RunFrames(10);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(app.GetScheduler().RunningTasks(), 0u);
}

TEST_F(SchedulerTest, ACallScheduledForNowByAnotherCallRunsTheSameFrame) {
    // Exactly six frames are run, so a zero-delay call put off to the next frame would be missing
    // from the log.
    timed->Invoke("first", 0.1, [&] { timed->Invoke("Tick", 0); });
    RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"Tick@6"}));
}

}  // namespace
