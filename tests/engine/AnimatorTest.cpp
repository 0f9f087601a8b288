/*
 * Drives the animator with small JSON clips and a fixed step, and checks the poses it writes and
 * the frame on which each event fires. Clips are loaded first, Play then sets the start pose at
 * once, and time begins to count on the next update. Events reach operations bound on the same
 * node, where Receiver logs their names with the app's frame number, so most expectations are
 * frame counts: seconds divided by the step. The last tests load clips from files, where a missing
 * one is either collected as an error or ends the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "tests/support/JsonFields.h"

namespace {

using engine::Animator;
using engine::App;
using engine::AppConfig;
using engine::Node;
using nlohmann::json;

// For values that come from summed steps or interpolation; start and end poses are compared
// exactly.
constexpr float NEAR = 1e-3f;
using Log = std::vector<std::pair<std::string, int>>;

// Binds named operations that log the frame they ran on, as a view's
// behaviour does for its animation events.
class Receiver : public engine::Behaviour {
public:
    // Keeps a reference to the log, so the log must outlive the app that owns this behaviour.
    Receiver(Log& log, std::vector<std::string> names) : _log(log), _names(std::move(names)) {}
    // Runs after the entry is logged, so an event stands in the log ahead of anything it sets off.
    std::function<void(const std::string&)> extra;

protected:
    void Awake() override {
        for (const auto& name : _names) {
            Bind(name, [this, name] {
                // The frame is taken from the app's clock and not from the animator, so an event
                // that fires late shows as a wrong number.
                _log.emplace_back(name, static_cast<int>(GetApp().GetClock().FrameCount()));
                if (extra) extra(name);
            });
        }
    }

private:
    Log& _log;
    std::vector<std::string> _names;
};

// DoorOpen lists its events out of time order, with the last one first, so the loader must sort
// them or the animator must not rely on the order. At 60 frames a second its events at 0, 0.3 and
// 0.5 s fall on frames 1, 18 and 30. Spin loops and has an event at each end, which meet where one
// pass turns into the next.
const char* const DOOR_CLIPS = R"([
  {"name": "DoorOpen", "length": 0.5,
   "tracks": [{"path": "Left", "property": "position.x", "keys": [[0, -360], [0.5, 0]]}],
   "events": [{"time": 0.5, "function": "AfterOpen"}, {"time": 0, "function": "Begin"},
              {"time": 0.3, "function": "PlayAudioDoor"}]},
  {"name": "Spin", "length": 0.5, "loop": true,
   "tracks": [{"property": "rotation.z", "keys": [[0, 0], [0.5, -180]]}],
   "events": [{"time": 0, "function": "Begin"}, {"time": 0.5, "function": "AfterOpen"}]}
])";

struct AnimatorTest : ::testing::Test {
    static constexpr double STEP = 1.0 / 60;

    // Declared before the app and so destroyed after it, as the receiver holds a reference to it.
    Log log;
    App app{AppConfig{}};
    Node* door = app.SceneRoot().AddChild("Door");
    Node* left = door->AddChild("Left");
    Receiver* receiver = door->AddComponent<Receiver>(
        log, std::vector<std::string>{"Begin", "PlayAudioDoor", "AfterOpen", "Switch"});
    Animator* animator = door->AddComponent<Animator>();

    void SetUp() override { animator->LoadClips(json::parse(DOOR_CLIPS), "test clips"); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
};

// The event at time 0 waits for the first frame instead of firing inside Play. Running 60 frames
// for a clip of 30 shows that nothing fires again, and the ended state keeps its name and stays at
// 1.
TEST_F(AnimatorTest, EventsRunOnceOnTheFrameTheirTimeIsReached) {
    ASSERT_TRUE(animator->Play("DoorOpen"));
    Frames(60);
    EXPECT_EQ(log, (Log{{"Begin", 1}, {"PlayAudioDoor", 18}, {"AfterOpen", 30}}));
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentState(), "DoorOpen");
    EXPECT_EQ(animator->NormalizedTime(), 1);
}

// An animator with nothing to play leaves the list of per-frame updates and must return to it on
// Play. Play happens in frame 3, so counting starts in frame 4 and the events fall on 3+1, 3+18
// and 3+30.
TEST_F(AnimatorTest, AnIdleAnimatorIsNotVisitedAndPlaysOnTimeWhenWoken) {
    Frames(1);
    EXPECT_FALSE(animator->UpdatesEachFrame()) << "nothing playing";
    // Woken from another behaviour's Update, after its own turn would have come.
    struct Starter : engine::Behaviour {
        std::function<void()> start;
        void Update(float) override {
            // Runs once: the function is cleared after its first call, or the clip would restart
            // every frame.
            if (start) start();
            start = nullptr;
        }
    };
    auto* starter = app.SceneRoot().AddChild("Later")->AddComponent<Starter>();
    Frames(1);
    starter->start = [&] { animator->Play("DoorOpen"); };
    Frames(1);  // frame 3
    EXPECT_TRUE(animator->UpdatesEachFrame());
    // The start pose is written by Play itself, so there is no frame with the old pose even when
    // the animator's turn has passed.
    EXPECT_EQ(left->localPosition.x, -360);
    Frames(60);
    EXPECT_EQ(log, (Log{{"Begin", 4}, {"PlayAudioDoor", 21}, {"AfterOpen", 33}}));
    EXPECT_FALSE(animator->UpdatesEachFrame()) << "ended, idle again";
    EXPECT_EQ(left->localPosition.x, 0);
}

// The end is moved to 6 s so that small errors in the summed time have hundreds of frames to build
// up. At 1/60, 1/50 and 1/30 s the last event belongs on frames 360, 300 and 180, all within the
// 400 that are run.
TEST(AnimatorTimingTest, EventsLandOnTheirFrameWhateverTheStep) {
    for (const double step : {1.0 / 60, 1.0 / 50, 1.0 / 30}) {
        SCOPED_TRACE(step);
        Log log;
        App app{AppConfig{}};
        Node* door = app.SceneRoot().AddChild("Door");
        door->AddChild("Left");
        door->AddComponent<Receiver>(
            log, std::vector<std::string>{"Begin", "PlayAudioDoor", "AfterOpen"});
        auto* animator = door->AddComponent<Animator>();
        json clips = json::parse(DOOR_CLIPS);
        clips[0]["length"] = 6.0;
        // The first event in the list is AfterOpen, the one at the clip's end.
        clips[0]["events"][0]["time"] = 6.0;
        animator->LoadClips(clips);
        animator->Play("DoorOpen");
        for (int f = 0; f < 400; ++f) app.Frame(step);
        auto frameOf = [&](double t) {
            // Rounded, since a quotient such as 0.3 / (1/60) may fall just below 18. At least 1,
            // because an event at time 0 fires on the first frame.
            return std::max(1, static_cast<int>(std::lround(t / step)));
        };
        EXPECT_EQ(log,
                  (Log{{"Begin", 1}, {"PlayAudioDoor", frameOf(0.3)}, {"AfterOpen", frameOf(6)}}));
    }
}

// Fifteen frames are 0.25 s, half of the clip, so x is halfway from -360 to 0. After the end the
// animator stops writing, so other code may move the node.
TEST_F(AnimatorTest, TrackPoseShowsAtOnceAndFollowsTheKeys) {
    animator->Play("DoorOpen");
    EXPECT_EQ(left->localPosition.x, -360) << "the start pose shows before the first update";
    Frames(15);
    EXPECT_NEAR(left->localPosition.x, -180, NEAR);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, NEAR);
    Frames(15);
    EXPECT_EQ(left->localPosition.x, 0);
    left->localPosition.x = 42;
    Frames(5);
    EXPECT_EQ(left->localPosition.x, 42) << "an ended state leaves the node alone";
}

// All cases run in one clip of one second, a node for each, and are read after 30 and 60 frames.
// "scale" drives all three axes, so their product is 1 halfway and 2*2*2 = 8 at the end. "active"
// stays off until its key at 0.6 is reached, though a blend would be well above zero at 0.5. The
// "step" key holds 5 until 0.75 instead of sliding towards 9.
TEST_F(AnimatorTest, EveryPropertyKindIsDriven) {
    struct Case {
        const char* property;
        json keys;
        float atHalf, atEnd;
        std::function<float(const Node&)> read;
    };
    const Case cases[] = {
        {"position.y", json::parse("[[0, 0], [1, 10]]"), 5, 10,
         [](const Node& n) { return n.localPosition.y; }},
        {"position.z", json::parse("[[0, 0], [1, -4]]"), -2, -4,
         [](const Node& n) { return n.localPosition.z; }},
        {"rotation.x", json::parse("[[0, 0], [1, 90]]"), 45, 90,
         [](const Node& n) { return n.localEulerAngles.x; }},
        {"rotation.y", json::parse("[[0, 0], [1, 30]]"), 15, 30,
         [](const Node& n) { return n.localEulerAngles.y; }},
        {"scale.x", json::parse("[[0, 1], [1, 2]]"), 1.5f, 2,
         [](const Node& n) { return n.localScale.x; }},
        {"scale.y", json::parse("[[0, 1], [1, 3]]"), 2, 3,
         [](const Node& n) { return n.localScale.y; }},
        {"scale.z", json::parse("[[0, 1], [1, 0]]"), 0.5f, 0,
         [](const Node& n) { return n.localScale.z; }},
        {"scale", json::parse("[[0, 0], [1, 2]]"), 1, 8,
         [](const Node& n) { return n.localScale.x * n.localScale.y * n.localScale.z; }},
        {"alpha", json::parse("[[0, 0], [0.5, 1], [1, 0.2]]"), 1, 0.2f,
         [](const Node& n) { return n.alpha; }},
        {"active", json::parse("[[0, 0], [0.6, 1]]"), 0, 1,
         [](const Node& n) { return n.ActiveSelf() ? 1.0f : 0.0f; }},
        {"position.x", json::parse(R"([[0, 5, "step"], [0.75, 9]])"), 5, 9,
         [](const Node& n) { return n.localPosition.x; }},
    };
    json clip = {{"name", "All"}, {"length", 1.0}, {"tracks", json::array()}};
    std::vector<Node*> nodes;
    for (const auto& c : cases) {
        const std::string name = "N" + std::to_string(nodes.size());
        // The name follows the index, so nodes[i] belongs to cases[i] in the loops below.
        nodes.push_back(door->AddChild(name));
        clip["tracks"].push_back({{"path", name}, {"property", c.property}, {"keys", c.keys}});
    }
    // A single clip object is accepted as well as an array.
    animator->LoadClips(clip);
    animator->Play("All");
    Frames(30);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].read(*nodes[i]), cases[i].atHalf, NEAR) << cases[i].property;
    Frames(30);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(cases[i].read(*nodes[i]), cases[i].atEnd, NEAR) << cases[i].property;
}

// The normalized time counts passes: 45 frames are 0.75 s, or 1.5 passes of 0.5 s, and the angle
// is halfway through the second pass. On frame 30 the end of one pass and the start of the next
// meet, and AfterOpen must come before Begin.
TEST_F(AnimatorTest, LoopingStateRunsItsEventsOncePerPass) {
    animator->Play("Spin");
    Frames(45);
    EXPECT_NEAR(animator->NormalizedTime(), 1.5f, NEAR);
    EXPECT_NEAR(door->localEulerAngles.z, -90, NEAR);
    Frames(15);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(
        log,
        (Log{{"Begin", 1}, {"AfterOpen", 30}, {"Begin", 30}, {"AfterOpen", 60}, {"Begin", 60}}));
}

// The start is a fraction of the length: 0.6 of 0.5 s is 0.3 s, where x is -360 * 0.4 = -144.
// Begin lies before it and is skipped, while the event exactly at 0.3 s still fires on the first
// frame. The end is 0.2 s away, or 12 frames.
TEST_F(AnimatorTest, PlayFromATimeSkipsTheEventsBeforeIt) {
    animator->Play("DoorOpen", 0.6f);
    EXPECT_NEAR(left->localPosition.x, -144, NEAR);
    Frames(30);
    EXPECT_EQ(log, (Log{{"PlayAudioDoor", 1}, {"AfterOpen", 12}}));
}

// The second Play comes after frame 10, so its events fall on 10+1, 10+18 and 10+30. The first run
// leaves no AfterOpen at frame 30.
TEST_F(AnimatorTest, PlayRestartsAndStartsCountingOnTheNextFrame) {
    animator->Play("DoorOpen");
    Frames(10);
    animator->Play("DoorOpen");
    EXPECT_EQ(left->localPosition.x, -360);
    Frames(30);
    EXPECT_EQ(log, (Log{{"Begin", 1}, {"Begin", 11}, {"PlayAudioDoor", 28}, {"AfterOpen", 40}}));
}

// Switch and Begin share the time 0.2 in Chain. Switch starts DoorOpen during frame 12, so Chain's
// own Begin must be dropped; the Begin on frame 13 is DoorOpen's. The rest follows at 12+18 and
// 12+30. Loading Chain also keeps the clips loaded before, or DoorOpen could not play.
TEST_F(AnimatorTest, EventThatPlaysAnotherStateEndsTheOldStatesEvents) {
    animator->LoadClips(json::parse(R"({"name": "Chain", "length": 1,
        "events": [{"time": 0.2, "function": "Switch"}, {"time": 0.2, "function": "Begin"},
                   {"time": 0.9, "function": "AfterOpen"}]})"));
    receiver->extra = [&](const std::string& name) {
        if (name == "Switch") animator->Play("DoorOpen");
    };
    animator->Play("Chain");
    Frames(60);
    EXPECT_EQ(log, (Log{{"Switch", 12}, {"Begin", 13}, {"PlayAudioDoor", 30}, {"AfterOpen", 42}}));
    EXPECT_EQ(animator->CurrentState(), "DoorOpen");
}

// At double speed the event at 0.3 s falls on frame 9 and the end on frame 15. The 30 disabled
// frames add nothing to the clip's time, so after 9 frames played it needs 6 more: 9 + 30 + 6 =
// 45.
TEST_F(AnimatorTest, SpeedScalesTimeAndADisabledAnimatorHolds) {
    animator->SetSpeed(2);
    animator->Play("DoorOpen");
    Frames(9);
    EXPECT_EQ(log, (Log{{"Begin", 1}, {"PlayAudioDoor", 9}}));
    animator->SetEnabled(false);
    const float x = left->localPosition.x;
    Frames(30);
    EXPECT_EQ(left->localPosition.x, x);
    animator->SetEnabled(true);
    Frames(6);
    EXPECT_EQ(log.back(), (std::pair<std::string, int>{"AfterOpen", 45}));
}

// The name is looked up before anything is touched, so a wrong one cannot stop the state that is
// playing.
TEST_F(AnimatorTest, UnknownStateIsRefusedAndChangesNothing) {
    animator->Play("DoorOpen");
    EXPECT_FALSE(animator->Play("DoorShut"));
    EXPECT_EQ(animator->CurrentState(), "DoorOpen");
    EXPECT_TRUE(animator->IsPlaying());
}

// The clip goes on without the lost node: its events still run to the end, so code waiting for
// AfterOpen is not left hanging.
TEST_F(AnimatorTest, TrackOnADestroyedNodeIsSkipped) {
    animator->Play("DoorOpen");
    Frames(5);
    left->Destroy();
    Frames(40);
    EXPECT_EQ(log.back().first, "AfterOpen");
}

// Each text breaks one rule of the format, and the error must carry the source name as its path
// and the fault in its message. The last case puts a good clip before a bad one: nothing may be
// added until the whole list has been read.
TEST_F(AnimatorTest, MalformedClipsAreRefusedNamingTheSourceAndTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("DoorOpen")", "expected an animation clip"},
        {R"({"length": 1})", "non-empty \"name\""},
        {R"({"name": "A", "length": "long"})", "\"length\" must be a number"},
        {R"({"name": "A", "length": 0, "loop": true})", "looping clip needs a length"},
        {R"({"name": "A", "length": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
         "unknown property \"colour\""},
        {R"({"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": []}]})",
         "at least one key"},
        {R"({"name": "A", "length": 1,
             "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "time order"},
        {R"({"name": "A", "length": 1,
             "tracks": [{"property": "alpha", "keys": [[0, 1, "smooth"]]}]})",
         "\"step\" or \"linear\""},
        {R"({"name": "A", "length": 1, "events": [{"time": 1.5, "function": "F"}]})",
         "outside the clip"},
        {R"({"name": "A", "length": 1, "events": [{"time": 0.5}]})", "name an operation"},
        {R"([{"name": "Fine", "length": 1}, {"name": "B"}])", "clip \"B\": \"length\""},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        try {
            animator->LoadClips(json::parse(text), "Animations/Broken.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.Path(), "Animations/Broken.json");
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(animator->HasState("Fine")) << "a failed load adds nothing";
}

TEST(AnimatorResourceTest, ClipsFieldLoadsResourcesOnAwakeAndReportsMissingOnes) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tessaroo-animator-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "Animations");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // animator reads it.
    std::ofstream(dir / "Animations" / "Door.json") << DOOR_CLIPS;

    AppConfig config;
    config.resourceDir = dir;
    App app{config};
    Node* holder = app.SceneRoot().AddChild("Holder");
    // Kept inactive so that the animator does not awake until its fields are filled in; activating
    // the holder below then loads the clips.
    holder->SetActive(false);
    Node* door = holder->AddChild("Door");
    door->AddChild("Left");
    auto* animator = door->AddComponent<Animator>();
    testing_support::JsonFields fields(json::parse(
        R"({"clips": ["Animations/Door", "Animations/Missing"], "defaultState": "Spin",
            "speed": 2})"));
    animator->DescribeFields(fields);
    holder->SetActive(true);

    EXPECT_TRUE(animator->HasState("DoorOpen"));
    EXPECT_TRUE(animator->HasState("Spin"));
    // With the default config a missing clip is noted and loading goes on: the clips of Door.json
    // are there and the default state plays.
    ASSERT_EQ(animator->LoadErrors().size(), 1u);
    EXPECT_NE(animator->LoadErrors()[0].find("Missing"), std::string::npos);
    EXPECT_EQ(animator->CurrentState(), "Spin") << "the default state plays when enabled";
    EXPECT_EQ(animator->Speed(), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace

// In the program a clip that cannot be loaded while the game runs ends the
// frame with its error, so the run stops naming the file instead of waiting
// on an animation that never plays.
TEST(AnimatorResourceTest, AMissingClipEndsTheFrameWhenTheAppStopsOnResourceFailures) {
    AppConfig config;
    config.resourceDir = std::filesystem::temp_directory_path() / "tessaroo-no-clips-here";
    config.stopOnResourceFailure = true;
    App app{config};
    Node* holder = app.SceneRoot().AddChild("Holder");
    holder->SetActive(false);
    auto* animator = holder->AddChild("Door")->AddComponent<Animator>();
    testing_support::JsonFields fields(json::parse(R"({"clips": ["Animations/DoorOpen"]})"));
    animator->DescribeFields(fields);
    holder->SetActive(true);
    try {
        app.Frame(1.0 / 60);
        ADD_FAILURE() << "the frame went on";
    } catch (const engine::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Animations/DoorOpen"), std::string::npos) << e.what();
    }
    // Any exception here would fail the test, so this proves that the failure was cleared when it
    // was thrown.
    app.Frame(1.0 / 60);  // reported once, then the app is usable again
}
