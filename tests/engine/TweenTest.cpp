/*
 * Drives tweens and sequences by stepping an App in fixed frames and comparing node fields, setter
 * values and callback frames with figures worked out by hand. The fixture shares one app, its
 * tween manager and one node; a test makes a tween, sets its options, then runs whole frames
 * before it looks. Because a tween first moves on a frame after its creation, options and node
 * values set right after the factory call still count. The tests go from ease curves through
 * single tweens, sequences and loops to completion, restart and the death of nodes, tweens or the
 * app.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::App;
using engine::AppConfig;
using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::SequencePtr;
using engine::TweenPtr;
using engine::Vec3;

// Tolerance for values on the way, where float steps add up; end values are mostly compared
// exactly, since a finished tween must land on its target.
constexpr float NEAR = 1e-3f;

// Member order matters: tweens and node are initialised from app, so app has to be declared before
// them. Both point into app and are valid only as long as it lives.
struct TweenTest : ::testing::Test {
    static constexpr double STEP = 1.0 / 60;

    App app{AppConfig{}};
    engine::TweenManager& tweens = app.Tweens();
    Node* node = app.SceneRoot().AddChild("Box");

    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.Frame(STEP);
    }
    // Rounds to the nearest whole frame, so 0.25 s is 15 frames and 1.2 s is 72. Truncating could
    // lose a frame whenever the division lands just under a whole number. Separate calls round
    // separately, so split runs should each be a whole number of frames.
    void RunFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / STEP))); }
    // Read inside a callback, this gives the frame under way, counted from 1; the expected
    // callback frames below rely on that.
    int Frame() { return static_cast<int>(app.GetClock().FrameCount()); }
};

// Runs a step once, from inside its first Update.
class OnFirstUpdate : public engine::Behaviour {
public:
    explicit OnFirstUpdate(std::function<void()> step) : _step(std::move(step)) {}

protected:
    void Update(float) override {
        // The exchange empties _step before the call is made, so later updates find nothing to
        // run, and a step that led back here would not run twice. The moved-out function lives
        // until the call returns.
        if (_step) std::exchange(_step, nullptr)();
    }

private:
    std::function<void()> _step;
};

// --- eases ---------------------------------------------------------------

struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// Checks the curve and the name of an ease together. Default has the same midpoint as OutQuad,
// 0.75, yet must keep its own name in both directions instead of turning into OutQuad.
TEST(EaseTest, EveryEaseHitsItsEndpointsAndKnowsItsName) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.5f},         {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},      {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},     {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.5f}, {Ease::InBack, "InBack", -0.0877f},
        {Ease::OutBack, "OutBack", 1.0877f},    {Ease::InOutBack, "InOutBack", 0.5f},
        {Ease::Default, "Default", 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly because a finished tween takes its last value from here;
        // the midpoint gets a tolerance, as the Back values in the table are rounded to four
        // decimals.
        EXPECT_EQ(engine::EvaluateEase(c.ease, 0), 0);
        EXPECT_EQ(engine::EvaluateEase(c.ease, 1), 1);
        EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-3);
        EXPECT_EQ(engine::EaseFromName(c.name), c.ease);
        EXPECT_EQ(engine::EaseName(c.ease), c.name);
    }
    EXPECT_EQ(engine::EaseFromName("Bounce"), std::nullopt);
    EXPECT_EQ(engine::EaseFromName("outback"), std::nullopt) << "names are exact";
}

TEST(EaseTest, BackEasesLeaveTheRangeOnTheWay) {
    // The starting values cannot pass the checks by themselves: the maxima begin at 0 and the
    // minima at 1, so only a sample outside the range 0 to 1 satisfies them. InOutBack is tracked
    // both ways because it leaves the range at both ends.
    float outBackMax = 0, inBackMin = 1, inOutMin = 1, inOutMax = 0;
    for (int i = 0; i <= 100; ++i) {
        const float t = i / 100.0f;
        outBackMax = std::max(outBackMax, engine::EvaluateEase(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, engine::EvaluateEase(Ease::InBack, t));
        inOutMin = std::min(inOutMin, engine::EvaluateEase(Ease::InOutBack, t));
        inOutMax = std::max(inOutMax, engine::EvaluateEase(Ease::InOutBack, t));
    }
    EXPECT_GT(outBackMax, 1.09f);
    EXPECT_LT(inBackMin, -0.09f);
    EXPECT_LT(inOutMin, -0.05f);
    EXPECT_GT(inOutMax, 1.05f);
}

// --- single tweens -------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsTargetExactlyOnTimeAndThenDies) {
    TweenPtr t = tweens.Move(node, {100, 50, 0}, 1.0f);
    t->SetEase(Ease::Linear);
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    EXPECT_NEAR(node->localPosition.y, 25, NEAR);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // Frames 31 to 59 bring x to about 98.3, still short of the target. The 60th frame must land
    // on it exactly, which catches a tween that ends one frame early or late.
    Frames(29);
    EXPECT_LT(node->localPosition.x, 100);
    Frames(1);
    EXPECT_EQ(node->localPosition, (Vec3{100, 50, 0}));
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive()) << "auto-kill is on by default";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, StartsOnTheFrameAfterItWasMadeAndReadsItsStartThen) {
    TweenPtr fromUpdate;
    // Creating the tween from a component's Update puts its birth in the middle of a frame, unlike
    // the other tests, which create theirs between frames.
    node->AddComponent<OnFirstUpdate>([&] {
        fromUpdate = tweens.MoveX(node, 60, 1.0f);
        fromUpdate->SetEase(Ease::Linear);
    });
    Frames(1);
    ASSERT_TRUE(fromUpdate);
    EXPECT_EQ(node->localPosition.x, 0) << "made during frame 1: nothing moves in it";
    // The second frame is the tween's first step: 60 units over 60 frames is 1 unit.
    Frames(1);
    EXPECT_NEAR(node->localPosition.x, 1, NEAR);

    Node* other = app.SceneRoot().AddChild("Other");
    tweens.MoveX(other, 60, 1.0f)->SetEase(Ease::Linear);
    other->localPosition.x = 30;  // after the tween was made, before it starts
    // Halfway from 30 to 60 is 45. A start value read when the tween was made would have been 0
    // and would give 30 here.
    RunFor(0.5);
    EXPECT_NEAR(other->localPosition.x, 45, NEAR);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    TweenPtr t = tweens.MoveX(node, 100, 1.0f);
    t->SetEase(Ease::Linear).SetDelay(0.5f);
    RunFor(0.25);
    EXPECT_EQ(node->localPosition.x, 0);
    // Changed while the delay is still running, so the tween has to start from 50 and not from 0.
    // Halfway through its own second it is then at 75; with the old start it would be at 50.
    node->localPosition.x = 50;
    RunFor(0.25);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    // The delay is used up after 30 frames but is not part of the tween's elapsed time, which is
    // still 0 here and 0.5 after another 30 frames.
    EXPECT_NEAR(t->Elapsed(), 0, NEAR);
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 75, NEAR);
    EXPECT_NEAR(t->Elapsed(), 0.5, NEAR);
    RunFor(0.5);
    EXPECT_EQ(node->localPosition.x, 100);
}

TEST_F(TweenTest, EachFactoryDrivesItsOwnFieldOnly) {
    // One row per factory: make creates the tween, read picks out the field it should drive, and
    // the two vectors give that field at 0.5 s and 1 s under a linear ease.
    struct Case {
        const char* name;
        std::function<TweenPtr(Node*)> make;
        std::function<Vec3(const Node&)> read;
        Vec3 atHalf, atEnd;
    };
    const Case cases[] = {
        {"Move",
         [&](Node* n) {
             return tweens.Move(n, {10, 20, 30}, 1);
         },
         [](const Node& n) { return n.localPosition; },
         {5, 10, 15},
         {10, 20, 30}},
        {"MoveY",
         [&](Node* n) { return tweens.MoveY(n, 20, 1); },
         [](const Node& n) { return n.localPosition; },
         {7, 13.5f, 7},
         {7, 20, 7}},
        {"Scale",
         [&](Node* n) { return tweens.Scale(n, 3, 1); },
         [](const Node& n) { return n.localScale; },
         {2, 2, 2},
         {3, 3, 3}},
        {"Rotate",
         [&](Node* n) {
             // Angles are interpolated as plain numbers: -360 passes through -180 and is not
             // reduced to a turn of zero.
             return tweens.Rotate(n, {0, 90, -360}, 1);
         },
         [](const Node& n) { return n.localEulerAngles; },
         {0, 45, -180},
         {0, 90, -360}},
        {"RotateZ",
         [&](Node* n) { return tweens.RotateZ(n, -90, 1); },
         [](const Node& n) { return n.localEulerAngles; },
         {7, 7, -41.5f},
         {7, 7, -90}},
        {"Fade",
         [&](Node* n) { return tweens.Fade(n, 0, 1); },
         [](const Node& n) {
             return Vec3{n.alpha, 0, 0};
         },
         {0.5f, 0, 0},
         {0, 0, 0}},
    };
    std::vector<Node*> nodes;
    for (const auto& c : cases) {
        Node* n = app.SceneRoot().AddChild(c.name);
        // Starting from 7 instead of 0 shows up a factory that touches a neighbouring axis. MoveY
        // goes from 7 to 20, so y is 13.5 halfway while x and z stay 7; RotateZ goes from 7 to -90
        // and is at -41.5. Move and Rotate drive the full vector and start from zero.
        n->localPosition = n->localEulerAngles = {7, 7, 7};
        if (std::string(c.name) == "Move") n->localPosition = {0, 0, 0};
        if (std::string(c.name) == "Rotate") n->localEulerAngles = {0, 0, 0};
        c.make(n)->SetEase(Ease::Linear);
        nodes.push_back(n);
    }
    // nodes was filled in table order, so nodes[i] belongs to cases[i]; reordering one without the
    // other would compare the wrong fields.
    auto check = [&](bool end) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const Vec3 want = end ? cases[i].atEnd : cases[i].atHalf;
            const Vec3 got = cases[i].read(*nodes[i]);
            EXPECT_NEAR(got.x, want.x, NEAR);
            EXPECT_NEAR(got.y, want.y, NEAR);
            EXPECT_NEAR(got.z, want.z, NEAR);
        }
    };
    RunFor(0.5);
    check(false);
    RunFor(0.5);
    check(true);
}

TEST_F(TweenTest, TweensOnDifferentAxesOfOneNodeDoNotFight) {
    node->localPosition.z = 7;
    tweens.MoveX(node, 100, 1.0f);
    // This one ends at 0.5 s while the x tween runs on to 1 s. If the x tween wrote the whole
    // position from its own start, y would return to 0 after reaching -40.
    tweens.MoveY(node, -40, 0.5f);
    RunFor(1);
    EXPECT_EQ(node->localPosition, (Vec3{100, -40, 7}));
}

TEST_F(TweenTest, RelativeTweenMovesByAnOffsetFromItsStart) {
    node->localPosition = {10, 20, 0};
    // The value given is an offset here, so y ends at 20 - 130 = -110; without SetRelative it
    // would end at -130.
    tweens.MoveY(node, -130, 0.25f)->SetRelative();
    RunFor(0.25);
    EXPECT_EQ(node->localPosition, (Vec3{10, -110, 0}));
}

TEST_F(TweenTest, NumberTweenFeedsItsSetterWithEasedValues) {
    std::vector<float> seen;
    tweens.Number(0, 100, 0.5f, [&](float v) { seen.push_back(v); });
    RunFor(0.5);
    // Half a second is 30 frames with one setter call in each. Index 14 is the 15th frame, the
    // midpoint, where OutQuad gives 0.75 of 100.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 75, NEAR) << "default ease is OutQuad";
    EXPECT_EQ(seen.back(), 100);
}

// --- sequences -----------------------------------------------------------

TweenPtr Linear(TweenPtr t) {
    t->SetEase(Ease::Linear);
    // Hands back the pointer it was given, so a configured tween can go straight into Append, Join
    // or Insert. SetEase returns something to chain options on, not a TweenPtr.
    return t;
}

TEST_F(TweenTest, SequencePlacesEveryKindOfStepOnItsTimeline) {
    std::vector<std::pair<std::string, int>> calls;
    SequencePtr s = tweens.Sequence();
    // Append puts a step at the current end, Join starts it together with the step appended before
    // it, and Insert takes a time from the sequence's start, so the last call here places a step
    // near the beginning.
    s->Append(Linear(tweens.MoveX(node, 100, 0.5f)))  // 0 .. 0.5
        .Join(Linear(tweens.Fade(node, 0, 0.25f)))    // 0 .. 0.25
        .AppendInterval(0.3f)                         // .. 0.8
        .AppendCallback([&] { calls.emplace_back("after interval", Frame()); })
        .Append(Linear(tweens.MoveY(node, 50, 0.4f)))  // 0.8 .. 1.2
        .InsertCallback(1.2f, [&] { calls.emplace_back("at 1.2", Frame()); })
        .Insert(0.1f, Linear(tweens.Scale(node, 2, 0.2f)));  // 0.1 .. 0.3
    // The appended steps add up to 0.5 + 0.3 + 0.4 = 1.2 s. The joined and inserted ones end
    // sooner and add nothing.
    EXPECT_NEAR(s->Duration(), 1.2, NEAR);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "children belong to the sequence";

    struct Sample {
        int frame;
        float x, y, alpha, scale;
    };
    // Frame 12 is 0.2 s: x is 0.2 / 0.5 of 100 = 40, alpha has lost 0.2 / 0.25 and is 0.2, and
    // scale is halfway through its span from 0.1 s to 0.3 s, so 1.5. Frame 60 is 1.0 s, halfway
    // through the y move.
    const Sample samples[] = {
        {3, 10, 0, 0.8f, 1},  // 0.05 s: the inserted scale has not begun
        {12, 40, 0, 0.2f, 1.5f}, {30, 100, 0, 0, 2},  {48, 100, 0, 0, 2},
        {60, 100, 25, 0, 2},     {72, 100, 50, 0, 2},
    };
    for (const auto& sample : samples) {
        // Runs only the frames missing up to the sample, so the table has to stay in rising frame
        // order; a negative count would run none and read the wrong moment.
        Frames(sample.frame - Frame());
        SCOPED_TRACE("frame " + std::to_string(sample.frame));
        EXPECT_NEAR(node->localPosition.x, sample.x, NEAR);
        EXPECT_NEAR(node->localPosition.y, sample.y, NEAR);
        EXPECT_NEAR(node->alpha, sample.alpha, NEAR);
        EXPECT_NEAR(node->localScale.x, sample.scale, NEAR);
    }
    using Call = std::pair<std::string, int>;
    EXPECT_EQ(calls, (std::vector<Call>{{"after interval", 48}, {"at 1.2", 72}}));
    EXPECT_FALSE(s->IsActive());
    // Half a second more shows that a finished sequence does not run its callbacks again.
    Frames(30);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(TweenTimingTest, CallbackRunsOnTheFrameTheSequenceReachesItsTime) {
    // Frame steps summed in floats land a hair early or late depending on the step.
    const float times[] = {0.0f, 0.1f, 0.5f, 1.2f, 1.7f, 2.0f};
    for (const double step : {1.0 / 60, 1.0 / 50, 1.0 / 30}) {
        App app{AppConfig{}};
        std::vector<std::vector<int>> ranAt(std::size(times));
        for (std::size_t i = 0; i < std::size(times); ++i) {
            // The index is captured by value because the callback runs long after this loop has
            // moved on. The 2 s interval keeps the sequence running until the latest of the times
            // tested.
            app.Tweens().Sequence()->AppendInterval(2.0f).InsertCallback(times[i], [&, i] {
                ranAt[i].push_back(static_cast<int>(app.GetClock().FrameCount()));
            });
        }
        // 150 frames cover the slowest case: 2 s at a step of 1/60 is 120 frames, with room left
        // for a wrongly repeated call to show up.
        for (int f = 0; f < 150; ++f) app.Frame(step);
        for (std::size_t i = 0; i < std::size(times); ++i) {
            SCOPED_TRACE("step " + std::to_string(step) + ", time " + std::to_string(times[i]));
            // The due frame is the time divided by the step: 1.7 s is frame 102, 85 or 51 for the
            // three steps. Time 0 falls in frame 1, as no callback runs before the first frame.
            // Comparing with a one-element list also fails on a second run.
            const int expected = std::max(1, static_cast<int>(std::lround(times[i] / step)));
            EXPECT_EQ(ranAt[i], std::vector<int>{expected});
        }
    }
}

TEST_F(TweenTest, PrependIntervalPushesEverythingLater) {
    int called = 0;
    SequencePtr s = tweens.Sequence();
    s->Append(Linear(tweens.MoveX(node, 100, 0.5f)))
        .AppendCallback([&] { called = Frame(); })
        .PrependInterval(0.5f);
    EXPECT_NEAR(s->Duration(), 1.0, NEAR);
    // The prepended wait moves steps that were already added: the move now spans 0.5 s to 1.0 s,
    // so x is still 0 here, 50 at 0.75 s, and the callback comes on frame 60.
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 0, NEAR);
    RunFor(0.25);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    RunFor(0.25);
    EXPECT_EQ(called, 60);
}

TEST_F(TweenTest, ChainedStepsStartFromWhereThePreviousLeftTheNode) {
    tweens.Sequence()
        ->Append(Linear(tweens.MoveX(node, 100, 0.5f)))
        .Append(Linear(tweens.MoveX(node, 40, 0.5f)))
        .AppendCallback([&] { node->localPosition.x = 500; })
        .Append(Linear(tweens.MoveX(node, 0, 0.5f)));
    // Each step reads its start when its turn comes. At 0.75 s the second move is halfway from 100
    // to 40, so 70. The callback at 1.0 s puts x at 500, and the third move is halfway from there
    // to 0 at 1.25 s, so 250.
    RunFor(0.75);
    EXPECT_NEAR(node->localPosition.x, 70, NEAR);
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 250, NEAR);
    RunFor(0.25);
    EXPECT_EQ(node->localPosition.x, 0);
}

TEST_F(TweenTest, NestedSequencePlaysAsOneStepOfItsParent) {
    std::vector<int> ran;
    SequencePtr inner = tweens.Sequence();
    inner->Append(Linear(tweens.MoveX(node, 100, 0.5f))).AppendCallback([&] {
        ran.push_back(Frame());
    });
    // Set before nesting, so that the parent reserves room for both passes: 0.25 + 2 * 0.5 + 0.5 =
    // 1.75 s.
    inner->SetLoops(2, LoopType::Yoyo);
    SequencePtr outer = tweens.Sequence();
    outer->AppendInterval(0.25f).Append(inner).Append(Linear(tweens.MoveY(node, 10, 0.5f)));
    EXPECT_NEAR(outer->Duration(), 1.75, NEAR);
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR) << "the inner yoyo is on its way back";
    RunFor(0.75);
    EXPECT_EQ(node->localPosition, (Vec3{0, 10, 0}));
    // The inner callback sits at the end of the forward pass, 0.25 + 0.5 = 0.75 s, which is frame
    // 45. That is also where the way back begins, and it still runs only once.
    EXPECT_EQ(ran, std::vector<int>{45});
    inner->Append(tweens.MoveZ(node, 5, 1));
    EXPECT_NEAR(inner->Duration(), 0.5, NEAR) << "a nested sequence takes no more steps";
}

TEST_F(TweenTest, SequenceRefusesTweensThatAlreadyPlayedOrBelongElsewhere) {
    TweenPtr running = tweens.MoveX(node, 100, 1.0f);
    Frames(1);
    SequencePtr first = tweens.Sequence();
    TweenPtr child = tweens.MoveY(node, 10, 1.0f);
    first->Append(child);
    SequencePtr second = tweens.Sequence();
    // Three refusals in a row: a tween that has played a frame, one that already has a parent, and
    // the sequence itself. Since none is added, second stays empty with a duration of 0 and first
    // keeps its child.
    second->Append(running).Append(child).Append(second);
    EXPECT_FALSE(running->IsNested());
    EXPECT_NEAR(second->Duration(), 0, NEAR);
    EXPECT_NEAR(first->Duration(), 1, NEAR);
}

// --- loops ---------------------------------------------------------------

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherPassBackwards) {
    float value = -1;
    int completed = 0;
    TweenPtr t = tweens.Number(0, 10, 1.0f, [&](float v) { value = v; });
    t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    const std::pair<double, float> samples[] = {{0.5, 5}, {1.0, 10}, {1.5, 5}, {2.0, 0}};
    double at = 0;
    for (const auto& [time, expected] : samples) {
        // The sample times count from the start of the tween, so only the difference from the last
        // one is run.
        RunFor(time - at);
        at = time;
        EXPECT_NEAR(value, expected, NEAR) << "at " << time;
    }
    EXPECT_EQ(value, 0);
    EXPECT_EQ(completed, 1);

    // The ease plays backwards too: the way back mirrors the way out.
    float eased = 0;
    tweens.Number(0, 1, 1.0f, [&](float v) { eased = v; })
        ->SetEase(Ease::InCubic)
        .SetLoops(2, LoopType::Yoyo);
    RunFor(0.25);
    const float out = eased;
    // 1.75 s in total leaves 0.25 s of the way back, the mirror of the first reading. InCubic
    // gives 0.25 cubed, about 0.0156, both times; an ease started afresh for the way back would
    // give 1 - 0.75 cubed, about 0.578.
    RunFor(1.5);
    EXPECT_NEAR(eased, out, NEAR);
}

TEST_F(TweenTest, YoyoSequenceRunsCallbacksOnTheWayBackAndTurningPointsOnce) {
    std::vector<std::pair<char, int>> log;
    SequencePtr s = tweens.Sequence();
    // The callbacks sit at the two ends of a one-second pass, exactly where the direction turns.
    // Both the pass that ends there and the one that begins there touch the callback, but the log
    // allows one entry per turn: frames 60, 120 and 180, besides the start and the end.
    s->AppendCallback([&] { log.emplace_back('a', Frame()); })
        .Append(Linear(tweens.MoveX(node, 100, 1.0f)))
        .AppendCallback([&] { log.emplace_back('b', Frame()); })
        .SetLoops(4, LoopType::Yoyo);
    RunFor(1.5);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR) << "going back";
    RunFor(2.5);
    EXPECT_EQ(node->localPosition.x, 0);
    using Entry = std::pair<char, int>;
    EXPECT_EQ(log, (std::vector<Entry>{{'a', 1}, {'b', 60}, {'a', 120}, {'b', 180}, {'a', 240}}));
}

TEST_F(TweenTest, EndlessRestartSequenceRepeatsFromItsStartValues) {
    int passes = 0;
    SequencePtr s = tweens.Sequence();
    s->Append(Linear(tweens.Fade(node, 0.3f, 0.7f)))
        .Append(Linear(tweens.Fade(node, 1, 0.7f)))
        .AppendCallback([&] { ++passes; })
        .SetLoops(-1)
        .SetAutoKill(false);
    RunFor(0.35);
    const float firstPass = node->alpha;
    EXPECT_NEAR(firstPass, 0.65f, NEAR);
    // One pass lasts 1.4 s, so five more passes return to the same point of the first fade, alpha
    // 0.65. The last run brings the total to 14 s, which is ten full passes, the tenth callback
    // included.
    RunFor(1.4 * 5);
    EXPECT_NEAR(node->alpha, firstPass, NEAR);
    RunFor(1.4 * 5 - 0.35);
    EXPECT_EQ(passes, 10);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, LoopTypesDecideWhereEachPassStarts) {
    struct Case {
        LoopType type;
        const char* name;
        float at2_5, at4_5;
    };
    // A quarter of a -180 pass is -45. At 2.5 s the second pass is a quarter done: Restart is at
    // -45 again, Yoyo has come back from -180 to -135, and Incremental has gone on to -180 - 45 =
    // -225. At 4.5 s Yoyo goes forward again, and Incremental is at -360 - 45 = -405.
    const Case cases[] = {
        {LoopType::Restart, "Restart", -45, -45},
        {LoopType::Yoyo, "Yoyo", -135, -45},
        {LoopType::Incremental, "Incremental", -225, -405},
    };
    std::vector<Node*> spinners;
    for (const auto& c : cases) {
        Node* n = app.SceneRoot().AddChild(c.name);
        tweens.RotateZ(n, -180, 2.0f)->SetEase(Ease::Linear).SetLoops(-1, c.type);
        spinners.push_back(n);
    }
    RunFor(2.5);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(spinners[i]->localEulerAngles.z, cases[i].at2_5, NEAR) << cases[i].name;
    RunFor(2.0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(spinners[i]->localEulerAngles.z, cases[i].at4_5, NEAR) << cases[i].name;
}

TEST_F(TweenTest, RestartOfAnIncrementalLoopGoesBackToTheFirstStart) {
    TweenPtr t = tweens.RotateZ(node, -180, 2.0f);
    t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    RunFor(5);
    // By now the angle is at -450. Restart drops the offsets gathered by earlier passes and writes
    // the first start value at once, before another frame runs.
    t->Restart();
    EXPECT_EQ(node->localEulerAngles.z, 0);
    RunFor(1);
    EXPECT_NEAR(node->localEulerAngles.z, -90, NEAR);
}

// --- complete, kill, restart ---------------------------------------------

TEST_F(TweenTest, CompleteAndKillDifferInValuesAndCallbacks) {
    enum class Action { Complete, Kill, KillCompleting };
    struct Case {
        const char* name;
        Action action;
        bool autoKill;
        float x;
        int completes, kills, endCallbacks;
        bool activeAfter;
    };
    // Complete jumps to the end value and also runs the callback waiting there; a plain Kill
    // leaves x at 50 and reports only the kill. Kill(true) does both, while a kept sequence
    // completes without being killed.
    const Case cases[] = {
        {"Complete", Action::Complete, true, 100, 1, 1, 1, false},
        {"Complete, kept", Action::Complete, false, 100, 1, 0, 1, true},
        {"Kill", Action::Kill, true, 50, 0, 1, 0, false},
        {"Kill(true)", Action::KillCompleting, true, 100, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = app.SceneRoot().AddChild(c.name);
        int completes = 0, kills = 0, ends = 0;
        SequencePtr s = tweens.Sequence();
        s->Append(Linear(tweens.MoveX(n, 100, 1.0f))).AppendCallback([&] { ++ends; });
        s->SetAutoKill(c.autoKill).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        RunFor(0.5);
        switch (c.action) {
            case Action::Complete:
                s->Complete();
                break;
            case Action::Kill:
                s->Kill();
                break;
            case Action::KillCompleting:
                s->Kill(true);
                break;
        }
        EXPECT_NEAR(n->localPosition.x, c.x, NEAR);
        // Runs past the moment the sequence would have ended by itself, so late movement or a
        // second callback would show.
        RunFor(1);
        EXPECT_NEAR(n->localPosition.x, c.x, NEAR) << "nothing moves afterwards";
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(ends, c.endCallbacks);
        EXPECT_EQ(s->IsActive(), c.activeAfter);
        // The kept row is still active here, and its callbacks refer to counters of this
        // iteration. Ending it now means they run while those counters still exist.
        s->Kill();
    }
}

TEST_F(TweenTest, KeptSequenceRestartsFromItsCapturedStartAfterCompleting) {
    int ends = 0, completes = 0;
    SequencePtr s = tweens.Sequence();
    s->Append(Linear(tweens.MoveX(node, 100, 0.5f))).AppendCallback([&] { ++ends; });
    s->SetAutoKill(false).OnComplete([&] { ++completes; });
    RunFor(1);
    EXPECT_TRUE(s->IsComplete());
    EXPECT_TRUE(s->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "a kept tween is not running";

    // Moves the node away first, so that the 0 expected after Restart can only come from the
    // captured start and not from the node's present value.
    node->localPosition.x = 500;
    s->Restart();
    EXPECT_EQ(node->localPosition.x, 0) << "rewound to the value read at the first start";
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.25);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    RunFor(0.25);
    EXPECT_EQ(node->localPosition.x, 100);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(completes, 2);

    // Completing a running one first, then restarting: the common "replay" idiom.
    s->Restart();
    RunFor(0.1);
    s->Complete();
    s->Restart();
    // The third end comes from Complete a tenth of a second into the run, the fourth from this
    // full run, so both counters go from 2 to 4.
    RunFor(0.5);
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(completes, 4);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentPass) {
    float value = -1;
    TweenPtr t = tweens.Number(0, 10, 1.0f, [&](float v) { value = v; });
    t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetAutoKill(false);
    // A quarter into the second pass, which runs backwards: 10 - 2.5 = 7.5. With no last pass to
    // jump to, Complete has to finish the one under way.
    RunFor(1.25);
    EXPECT_NEAR(value, 7.5f, NEAR);
    t->Complete();
    EXPECT_EQ(value, 0) << "the backward pass under way ends at the start";
    EXPECT_TRUE(t->IsComplete());
    t->Restart();
    RunFor(0.5);
    EXPECT_NEAR(value, 5, NEAR);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    TweenPtr t = tweens.MoveX(node, 100, 1.0f);
    t->SetEase(Ease::Linear);
    RunFor(0.25);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 25, NEAR);
    t->Play();
    // 15 frames were played before the pause, so 45 more finish the move. The 30 paused frames
    // must not count.
    RunFor(0.75);
    EXPECT_EQ(node->localPosition.x, 100);
}

TEST_F(TweenTest, KilledTweenIgnoresEveryCall) {
    TweenPtr t = tweens.MoveX(node, 100, 1.0f);
    RunFor(0.25);
    t->Kill();
    const float x = node->localPosition.x;
    t->Restart();
    t->Play();
    t->Complete();
    // The option calls must still return something that can be chained on a dead tween, and the
    // callback given here fails the test if it ever runs.
    t->SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
    t->Kill(true);
    RunFor(1);
    EXPECT_EQ(node->localPosition.x, x);
    EXPECT_FALSE(t->IsActive());
}

// --- safety --------------------------------------------------------------

TEST_F(TweenTest, TweenOfADestroyedNodeStopsWithoutCallbacks) {
    int updates = 0, endings = 0, sets = 0;
    TweenPtr move = tweens.Move(node, {100, 0, 0}, 1.0f);
    move->OnUpdate([&] { ++updates; }).OnComplete([&] { ++endings; }).OnKill([&] { ++endings; });
    // A number tween drives no node by itself; the last argument ties it to one, so that it ends
    // when the node does.
    TweenPtr number = tweens.Number(
        0, 1, 1.0f, [&](float) { ++sets; }, node);
    RunFor(0.25);
    node->Destroy();
    Frames(1);  // tweens still see the node; it is freed at the end of this frame
    // 15 frames before Destroy plus the one in which the node still exists.
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(sets, 16);
    RunFor(1);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(number->IsActive());
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(sets, 16);
    EXPECT_EQ(endings, 0) << "no callback may reach the dead node's world";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // The caller's pointer outlives the node, and neither call may revive the tween or write
    // through it.
    move->Restart();
    move->Complete();
    Frames(1);
    EXPECT_FALSE(move->IsActive());
}

TEST_F(TweenTest, SequenceSkipsAChildWhoseNodeIsGone) {
    Node* gone = app.SceneRoot().AddChild("Gone");
    int done = 0;
    SequencePtr s = tweens.Sequence();
    s->Append(Linear(tweens.MoveX(gone, 100, 0.5f)))
        .Append(Linear(tweens.MoveX(node, 100, 0.5f)))
        .AppendCallback([&] { done = Frame(); });
    RunFor(0.25);
    gone->Destroy();
    // The lost child keeps its half second on the timeline: the second move still starts at 0.5 s,
    // is halfway at 0.75 s and ends on frame 60. Closing the gap would bring the callback forward.
    RunFor(0.5);
    EXPECT_NEAR(node->localPosition.x, 50, NEAR);
    RunFor(0.25);
    EXPECT_EQ(node->localPosition.x, 100);
    EXPECT_EQ(done, 60);
}

TEST_F(TweenTest, SequenceBoundToANodeDiesWithIt) {
    int ran = 0;
    // Neither an interval nor a callback refers to a node, so only the node passed to Sequence can
    // stop this one; the delayed call below is tied in the same way.
    tweens.Sequence(node)->AppendInterval(0.5f).AppendCallback([&] { ++ran; });
    TweenPtr timer = tweens.DelayedCall(
        0.5f, [&] { ++ran; }, node);
    RunFor(0.25);
    node->Destroy();
    RunFor(0.5);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(timer->IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnTheFrameItIsDue) {
    int ranAt = 0;
    tweens.DelayedCall(1.2f, [&] { ranAt = Frame(); });
    RunFor(2);
    EXPECT_EQ(ranAt, 72);
}

TEST_F(TweenTest, TweenKilledFromItsOwnCallbackStopsThere) {
    int updates = 0, kills = 0;
    TweenPtr t = tweens.MoveX(node, 100, 1.0f);
    t->SetEase(Ease::Linear).OnKill([&] { ++kills; }).OnUpdate([&] {
        // The value of the frame is already written when OnUpdate runs, so x stays at 15 / 60 of
        // 100 = 25 after the kill.
        if (++updates == 15) t->Kill();
    });
    RunFor(1);
    EXPECT_EQ(updates, 15);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(node->localPosition.x, 25, NEAR);

    // The same from inside a sequence callback, killing everything.
    Node* other = app.SceneRoot().AddChild("Other");
    TweenPtr bystander = tweens.MoveY(other, 100, 1.0f);
    int later = 0;
    SequencePtr s = tweens.Sequence();
    s->AppendInterval(0.25f)
        .AppendCallback([&] { tweens.KillAll(); })
        .AppendCallback([&] { ++later; })
        .AppendInterval(0.25f)
        .AppendCallback([&] { ++later; });
    RunFor(1);
    EXPECT_FALSE(s->IsActive());
    EXPECT_FALSE(bystander->IsActive());
    EXPECT_EQ(later, 0);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
    TweenPtr back;
    tweens.MoveX(node, 100, 0.5f)->SetEase(Ease::Linear).OnComplete([&] {
        back = tweens.MoveX(node, 0, 0.5f);
        back->SetEase(Ease::Linear);
    });
    RunFor(0.5);
    ASSERT_TRUE(back);
    EXPECT_EQ(node->localPosition.x, 100);
    // The return trip was made on frame 30 and takes its first step on frame 31: one thirtieth of
    // 100 back from the end.
    Frames(1);
    EXPECT_NEAR(node->localPosition.x, 100 - 100.0f / 30, NEAR);
    RunFor(0.5);
    EXPECT_EQ(node->localPosition.x, 0);
}

TEST_F(TweenTest, CallbackHoldingItsOwnTweenDoesNotKeepItAlive) {
    std::weak_ptr<engine::Tween> watch;
    {
        TweenPtr t = tweens.MoveX(node, 100, 0.25f);
        // The lambda holds a shared pointer to the tween that stores it, a cycle that would keep
        // both alive for good. It breaks only if the tween lets go of its callbacks once it is
        // done.
        t->OnComplete([t] { t->IsActive(); });
        // A weak pointer watches the tween without owning it; the local pointer goes at the end of
        // this block.
        watch = t;
    }
    RunFor(0.5);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, KillByNodeStopsStandaloneAndNestedTweensOnIt) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "plain");
        Node* piece = app.SceneRoot().AddChild("Piece");
        Node* other = app.SceneRoot().AddChild("Other");
        TweenPtr move = tweens.MoveX(piece, 100, 1.0f);
        move->SetEase(Ease::Linear);
        SequencePtr s = tweens.Sequence();
        s->Append(Linear(tweens.MoveY(piece, 100, 1.0f)))
            .Join(Linear(tweens.MoveX(other, 100, 1.0f)));
        RunFor(0.5);
        EXPECT_TRUE(tweens.IsTweening(piece));
        // Counts the standalone x move and the y move nested in the sequence, but not the joined
        // tween on the other node. With complete set, both jump to 100 at once; otherwise they
        // stop at 50.
        EXPECT_EQ(tweens.Kill(piece, complete), 2);
        EXPECT_FALSE(tweens.IsTweening(piece));
        const float end = complete ? 100 : 50;
        EXPECT_NEAR(piece->localPosition.x, end, NEAR);
        EXPECT_NEAR(piece->localPosition.y, end, NEAR);
        RunFor(0.5);
        EXPECT_NEAR(piece->localPosition.x, end, NEAR);
        EXPECT_NEAR(piece->localPosition.y, end, NEAR);
        EXPECT_EQ(other->localPosition.x, 100) << "the sequence played on without it";
        EXPECT_FALSE(move->IsActive());
    }
}

TEST_F(TweenTest, TweensDieQuietlyWithTheApp) {
    // Declared outside the block so that it outlives the app, and a callback run during teardown
    // would still have a valid counter to raise.
    int calls = 0;
    {
        App local{AppConfig{}};
        Node* n = local.SceneRoot().AddChild("N");
        local.Tweens().MoveX(n, 100, 1)->OnKill([&] { ++calls; });
        local.Tweens().Sequence()->AppendInterval(1).AppendCallback([&] { ++calls; });
        // One frame gets both tweens under way, so the app goes down with running tweens and not
        // merely with unstarted ones.
        local.Frame(STEP);
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
