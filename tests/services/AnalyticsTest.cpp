/*
 * These tests take the analytics parts one by one: the JSON lines file, the event front end, the
 * remote settings controller, the simulated dependency check and the queue that brings work to the
 * main thread. In the wired setup a check finishes on a worker, posts its result to the queue, and
 * RunPending then lets the controller open the gate and send the held events. Single events wait
 * at that gate up to a limit, while events with a parameter list are lost if they come too early.
 * Time is supplied by the tests through long delays, CompleteNow or a clock they set by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/AnalyticsEvents.h"
#include "game/services/JsonlAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/RemoteConfigCtr.h"
#include "game/services/SimulatedDependencyCheck.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::AnalyticsEvents;
using Tessaroo::AnalyticsParams;
using Tessaroo::AnalyticsSink;
using Tessaroo::DependencyCheck;
using Tessaroo::JsonlAnalytics;
using Tessaroo::LocalRemoteConfig;
using Tessaroo::MainThreadQueue;
using Tessaroo::RemoteConfigCtr;
using Tessaroo::ServiceLog;
using Tessaroo::SimulatedDependencyCheck;

// The thread is stored with the event so that a test can prove delivery happened on the main
// thread.
struct SentEvent {
    std::string name;
    AnalyticsParams params;
    std::thread::id thread;
};

class RecordingSink : public AnalyticsSink {
public:
    void LogEvent(std::string_view name, const AnalyticsParams& params) override {
        // Cleared before the throw, so exactly one call fails and the next one goes through.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("service down");
        }
        sent.push_back({std::string(name), params, std::this_thread::get_id()});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : sent) names.push_back(e.name);
        return names;
    }
    std::vector<SentEvent> sent;
    bool failNext = false;
};

// Fails while starting, so the completion callback is never called.
class ThrowingCheck : public DependencyCheck {
public:
    void CheckAndFixDependenciesAsync(std::function<void(int)>) override {
        throw std::runtime_error("no platform");
    }
};

// The services wired as the game wires them, on a check that waits for the test.
struct Services {
    // An hour's delay means the check finishes when CompleteCheck says so. The default path does
    // not exist, so there are no remote values to read.
    explicit Services(bool succeeds, const std::filesystem::path& remoteFile = "/nonexistent/rc")
        : check(3600, succeeds), remote(remoteFile) {
        log.error = [this](std::string_view t) { errors.emplace_back(t); };
        log.debug = [this](std::string_view t) { debug.emplace_back(t); };
        events = std::make_unique<AnalyticsEvents>(sink, log);
        ctr = std::make_unique<RemoteConfigCtr>(check, remote, *events, queue, log);
        // Events and controller need each other. The controller takes the events in its
        // constructor, so the link back can be set only afterwards; without it, single events
        // would go out at once.
        events->SetRemoteConfig(ctr.get());
    }
    void CompleteCheck() {
        check.CompleteNow();  // the worker has handed its result over when this returns
        // Pending work proves that the result was posted and not applied on the worker thread.
        ASSERT_FALSE(queue.Empty());
    }

    // Members are destroyed in reverse order, so the controller and the events, declared last, go
    // before the sink, queue, check and remote values they were built from.
    RecordingSink sink;
    std::vector<std::string> errors, debug;
    ServiceLog log;
    MainThreadQueue queue;
    SimulatedDependencyCheck check;
    LocalRemoteConfig remote;
    std::unique_ptr<AnalyticsEvents> events;
    std::unique_ptr<RemoteConfigCtr> ctr;
};

TEST(AnalyticsFileTest, OneObjectPerLineWithParamsInTheirOrderAsTexts) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / JsonlAnalytics::FILE_NAME;
    std::int64_t now = 1766480000;
    // The clock reads `now` by reference, so changing the variable between events changes their
    // time stamps.
    JsonlAnalytics sink(file, [&now] { return now; });

    sink.LogEvent("coin_get", {{"value", "50"}, {"type", "home_coin"}});
    now += 3;
    sink.LogEvent("tutorial_start", {});
    // Quotes and a line break inside a value have to be escaped, or this event would spread over
    // two lines and the count of 3 would be wrong.
    sink.LogEvent("feedback", {{"comment", "say \"hi\"\n"}});

    const auto lines = testsupport::ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Key order kept ("value" before "type"), numbers stay texts.
    EXPECT_EQ(
        lines[0],
        R"({"name":"coin_get","params":[["value","50"],["type","home_coin"]],"time":1766480000})");
    EXPECT_EQ(lines[1], R"({"name":"tutorial_start","params":[],"time":1766480003})");
    const auto third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["params"][0][1], "say \"hi\"\n");
    EXPECT_TRUE(nlohmann::json::parse(lines[0])["time"].is_number_integer());
}

TEST(AnalyticsFileTest, UnwritableFileThrowsNamingIt) {
    // Built outside the try block: the constructor must accept a bad path, and the error comes
    // with the first event.
    JsonlAnalytics sink("/nonexistent-dir/analytics.jsonl", [] { return 0; });
    try {
        sink.LogEvent("rv", {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/analytics.jsonl"),
                  std::string::npos);
    }
}

TEST(AnalyticsEventsTest, HeldBeforeTheCheckThenSentInOrderOnTheMainThread) {
    Services s(true);
    s.ctr->Init();
    s.events->PutEvent("rv", "rv_request", "home_coin");
    s.events->PutEvent("coin_get", AnalyticsParams{{"type", "home_coin"}, {"value", "50"}});
    // An event without a key and value is held like the others and is later sent with empty
    // parameters.
    s.events->PutEvent("tutorial_start", std::nullopt, std::nullopt);
    s.events->PutEvent("rv", "rv_click", "home_coin");
    EXPECT_TRUE(s.sink.sent.empty());
    EXPECT_EQ(s.events->listStringEvent().size(), 3u);  // the map event is lost, not held
    // The leading number is the count of held events after this one. The lost event writes no such
    // line, which is why number 3 stands at index 2.
    EXPECT_EQ(s.errors.at(0), "1 RemoteConfigCtr disable");
    EXPECT_EQ(s.errors.at(2), "3 RemoteConfigCtr disable");

    s.CompleteCheck();
    // Completed on the worker, but nothing moves until the main thread runs the hand-over.
    EXPECT_TRUE(s.sink.sent.empty());
    EXPECT_FALSE(s.ctr->isAnalyticsOK());

    // Runs the posted work on this thread: the gate opens and the held events go out before the
    // call returns.
    s.queue.RunPending();
    EXPECT_TRUE(s.ctr->isAnalyticsOK());
    EXPECT_EQ(s.ctr->dependencyStatus(), 0);
    ASSERT_EQ(s.sink.Names(), (std::vector<std::string>{"rv", "tutorial_start", "rv"}));
    // The single form becomes a list of one pair, with the second argument as key and the third as
    // value.
    EXPECT_EQ(s.sink.sent[0].params, (AnalyticsParams{{"rv_request", "home_coin"}}));
    EXPECT_TRUE(s.sink.sent[1].params.empty());
    EXPECT_EQ(s.sink.sent[2].params, (AnalyticsParams{{"rv_click", "home_coin"}}));
    for (const auto& e : s.sink.sent) EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_TRUE(s.events->listStringEvent().empty());

    // Afterwards both forms go out at once.
    s.events->PutEvent("leaderboard", "over_operation", "click");
    s.events->PutEvent("challenge_win", AnalyticsParams{{"challenge_round", "3"}, {"score", "6"}});
    ASSERT_EQ(s.sink.sent.size(), 5u);
    EXPECT_EQ(s.sink.sent[3].name, "leaderboard");
    EXPECT_EQ(s.sink.sent[4].params, (AnalyticsParams{{"challenge_round", "3"}, {"score", "6"}}));
    // The single form is logged as one line joined by commas, the list form with a line such as
    // "score--->6" for a pair.
    EXPECT_NE(
        std::find(s.debug.begin(), s.debug.end(), "putEvent===>leaderboard,over_operation,click"),
        s.debug.end());
    EXPECT_NE(std::find(s.debug.begin(), s.debug.end(), "score--->6"), s.debug.end());
}

TEST(AnalyticsEventsTest, FailedCheckKeepsSingleEventsHeldAndDropsMapEvents) {
    Services s(false);
    s.ctr->Init();
    s.events->PutEvent("rv", "rv_request", "home_coin");
    s.CompleteCheck();
    s.queue.RunPending();
    // After a failed check the gate stays shut, so this event joins the first in the held list
    // while the one below is lost.
    s.events->PutEvent("rv", "rv_click", "home_coin");
    s.events->PutEvent("endpage_classic", AnalyticsParams{{"classic_round", "1"}});

    EXPECT_EQ(s.ctr->dependencyStatus(), SimulatedDependencyCheck::UPDATE_REQUIRED);
    EXPECT_FALSE(s.ctr->isAnalyticsOK());
    EXPECT_TRUE(s.sink.sent.empty());
    ASSERT_EQ(s.events->listStringEvent().size(), 2u);
    // Index 1 is the event put after the failure, which shows that holding goes on in order.
    EXPECT_EQ(*s.events->listStringEvent()[1].str2, "rv_click");
    // The remote values are never fetched.
    for (const auto& line : s.errors) EXPECT_EQ(line.find("featchTask"), std::string::npos);
}

TEST(AnalyticsEventsTest, CheckThatCannotStartLeavesEventsHeldForGood) {
    RecordingSink sink;
    MainThreadQueue queue;
    ThrowingCheck check;
    LocalRemoteConfig remote("/nonexistent/rc");
    AnalyticsEvents events(sink, {});
    RemoteConfigCtr ctr(check, remote, events, queue, {});
    events.SetRemoteConfig(&ctr);
    // The exception from the check must not escape Init; it shows up as the status compared below.
    ctr.Init();
    events.PutEvent("rv", "rv_request", "home_coin");
    queue.RunPending();
    EXPECT_EQ(ctr.dependencyStatus(), DependencyCheck::UNAVAILABLE_OTHER);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(events.listStringEvent().size(), 1u);
}

TEST(AnalyticsEventsTest, WithoutTheControllerSingleEventsGoOutAndMapEventsAreLost) {
    RecordingSink sink;
    // No controller is set, which counts as an open gate for single events but not for the list
    // form.
    AnalyticsEvents events(sink, {});
    events.PutEvent("rv", "rv_request", "home_coin");
    events.PutEvent("coin_get", AnalyticsParams{{"type", "new_best"}, {"value", "50"}});
    // A missing parameter list has to be accepted without a crash.
    events.PutEvent("coin_get", std::nullopt);
    ASSERT_EQ(sink.Names(), std::vector<std::string>{"rv"});
    EXPECT_TRUE(events.listStringEvent().empty());
}

TEST(AnalyticsEventsTest, ServiceFailureIsSwallowedAndLaterEventsStillGo) {
    RecordingSink sink;
    AnalyticsEvents events(sink, {});
    sink.failNext = true;
    // Analytics must not disturb the game, so the sink's exception stops inside PutEvent. The
    // failed event is not tried again: the count below is 1, not 2.
    EXPECT_NO_THROW(events.PutEvent("rv", "rv_request", "home_coin"));
    events.PutEvent("rv", "rv_click", "home_coin");
    EXPECT_EQ(sink.sent.size(), 1u);
}

TEST(AnalyticsEventsTest, HeldQueueStopsGrowingAtItsLimit) {
    Services s(false);
    // Puts five more than fit. The gate is shut because the controller is set but its check has
    // not even been started.
    for (std::size_t i = 0; i < AnalyticsEvents::MAX_HELD_EVENTS + 5; ++i) {
        s.events->PutEvent("rv", "n", std::to_string(i));
    }
    ASSERT_EQ(s.events->listStringEvent().size(), AnalyticsEvents::MAX_HELD_EVENTS);
    // The last one held is number limit - 1, so a full list refuses new events and does not push
    // out old ones.
    EXPECT_EQ(*s.events->listStringEvent().back().str3,
              std::to_string(AnalyticsEvents::MAX_HELD_EVENTS - 1));
}

TEST(DependencyCheckTest, CompletesOnAnotherThreadWhenTheGameClockPassesItsDelay) {
    double gameTime = 10;
    // Started at game time 10 with a delay of 0.5, the check is due at 10.5, whatever the real
    // clock says.
    SimulatedDependencyCheck check(0.5, true, [&gameTime] { return gameTime; });
    std::thread::id completedOn;
    // -1 stands for no result yet, because 0 is the status of a successful check.
    int status = -1;
    check.CheckAndFixDependenciesAsync([&](int result) {
        completedOn = std::this_thread::get_id();
        status = result;
    });
    // Wall time alone never completes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One hundredth short of the due time, so this Tick must not complete the check.
    gameTime = 10.49;
    check.Tick();
    EXPECT_EQ(status, -1);
    gameTime = 10.5;
    check.Tick();  // returns once the completion has run
    // The worker wrote `status`, but it can be read without a lock because Tick returns after the
    // callback has run.
    EXPECT_EQ(status, 0);
    EXPECT_NE(completedOn, std::this_thread::get_id());
    // A check can be started once; a second start is refused even though the first has finished.
    EXPECT_THROW(check.CheckAndFixDependenciesAsync([](int) {}), std::logic_error);
    check.Tick();  // a finished check stays finished
}

TEST(DependencyCheckTest, DestroyedWhileWaitingNeverCompletes) {
    bool completed = false;
    const auto start = std::chrono::steady_clock::now();
    {
        // Leaving the block destroys the check while its worker still waits. The worker has to be
        // woken and ended without calling back, well before the hour is over.
        SimulatedDependencyCheck check(3600, true);
        check.CheckAndFixDependenciesAsync([&](int) { completed = true; });
    }
    EXPECT_FALSE(completed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MainThreadQueueTest, WorkPostedFromManyThreadsRunsOnceEachInPostingOrder) {
    MainThreadQueue queue;
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    // One list per poster. The posted work runs on the draining thread alone, so the lists need no
    // lock.
    std::vector<std::vector<int>> seen(THREADS);
    std::vector<std::thread> posters;
    for (int t = 0; t < THREADS; ++t) {
        // `t` is copied because the loop changes it while the threads run.
        posters.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                queue.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // The main thread drains while the others post.
    for (int round = 0; round < 200; ++round) queue.RunPending();
    for (auto& p : posters) p.join();
    // The 200 rounds may be over before the posters are, so a last drain after the joins picks up
    // what is left.
    queue.RunPending();
    for (int t = 0; t < THREADS; ++t) {
        // The size shows that nothing was lost or run twice, and the loop that the order was kept
        // within one poster. The order between different threads is not fixed and not checked.
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PER_THREAD));
        for (int i = 0; i < PER_THREAD; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

}  // namespace
