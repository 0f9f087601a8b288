/*
 * Checks a button's click sound, its press shrink and its two faces by building the button from
 * JSON and driving it with pointer input. The fixture holds a whole app with the components
 * registered; a test builds a node with MakeButton, sends pointer events at CENTRE or OUTSIDE and
 * runs frames before it looks at the result. Sound is read from the audio pool, size from
 * localScale and faces from ActiveSelf. Time is the app's own clock, moved on in fixed steps, so
 * durations come out as whole numbers of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioPool.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/Ease.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ButtonStateChange.h"
#include "game/shell/GameComponents.h"
#include "game/shell/UIButtonSound.h"
#include "game/shell/UIButtonTransition.h"
#include "game/util/AudioIndex.h"
#include "tests/support/PixelCamera.h"
#include "tests/support/SoundTestFolder.h"

namespace {

using engine::Node;
using engine::Vec2;
using Tessaroo::AudioIndex;
using Tessaroo::AudioManager;
using Tessaroo::ButtonStateChange;
using Tessaroo::UIButtonSound;
using Tessaroo::UIButtonTransition;
using Tessaroo::UserData;
using Tessaroo::WoodConfig;

// Clock time per frame. The default press of 0.2 spans 20 such steps, so its midpoint falls on a
// frame and can be compared with the ease value.
constexpr double STEP = 0.01;
constexpr Vec2 CENTRE{360, 640};
// The button is 200 by 100 and sits at CENTRE, so this point, 440 away in y, is well clear of its
// edge.
constexpr Vec2 OUTSIDE{360, 200};

engine::AppConfig ConfigAt(const std::filesystem::path& root) {
    engine::AppConfig config;
    config.resourceDir = root;
    return config;
}

// A button as a template writes it: the sound, transition and state
// components beside the engine button, and its two faces as children.
nlohmann::json ButtonData(const nlohmann::json& transition = nlohmann::json::object()) {
    // A copy, so that the type can be added without touching the caller's fields. Fields the
    // caller leaves out stay at the component's defaults.
    nlohmann::json transitionComponent = transition;
    transitionComponent["type"] = "UIButtonTransition";
    return {
        {"name", "Btn"},
        {"position", {CENTRE.x, CENTRE.y, 0}},
        {"size", {200, 100}},
        {"components",
         {{{"type", "Button"}},
          {{"type", "UIButtonSound"}, {"SoundClip", "Sounds/ClickBtn"}},
          transitionComponent,
          {{"type", "ButtonStateChange"}, {"normalState", "Normal"}, {"pressState", "Press"}}}},
        // Faces start the wrong way round: creation must show the normal one.
        {"children", {{{"name", "Normal"}, {"active", false}}, {{"name", "Press"}}}},
    };
}

// Members are built in the order written and torn down in reverse: the folder must exist before
// the app is configured with its root, and it outlives the app. The input reference comes from
// app, so it must stay below it.
struct ButtonComponentsTest : ::testing::Test {
    soundtest::SoundFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    engine::App app{ConfigAt(folder.root)};
    engine::InputRouter& input = app.Input();

    // Registration has to come before the first MakeButton, because the template data names its
    // components by type string.
    ButtonComponentsTest() {
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        testing_support::AddPixelCamera(app, "Cam");
    }

    Node* MakeButton(const nlohmann::json& data) {
        Node* node = app.SceneRoot().AddChild(engine::Build(app, data, "inline/Btn.json"));
        app.Frame(STEP);  // Start
        return node;
    }
    double Now() { return app.GetClock().Time(); }
    // Whole frames up to `time`; half a step absorbs the sum's rounding.
    void RunUntil(double time) {
        while (Now() < time - STEP / 2) app.Frame(STEP);
    }
    // The event and one frame go together, so the clock is one STEP further on return. Tests
    // therefore read Now() after this call and measure the tween from there.
    void Press(Vec2 at = CENTRE) {
        input.PointerDown(0, at);
        app.Frame(STEP);
    }
    void Release(Vec2 at = CENTRE) {
        input.PointerUp(0, at);
        app.Frame(STEP);
    }
    void Click() {
        Press();
        Release();
    }
    // Pool sources playing now.
    std::vector<int> Playing() {
        // Walks the pool by index but returns the source ids, which are what IsPlaying and
        // PlaysFor take.
        AudioManager& audio = app.Extension<AudioManager>();
        std::vector<int> playing;
        for (int k = 0; k < audio.PoolSize(); ++k)
            if (app.Audio().IsPlaying(audio.PoolSource(k))) playing.push_back(audio.PoolSource(k));
        return playing;
    }
    double PlaysFor(int source) {
        const double start = Now();
        // The guard ends the wait after 10000 frames, 100 on the clock, so a source that never
        // stops fails the length check instead of hanging the test.
        for (int guard = 0; app.Audio().IsPlaying(source) && guard < 10000; ++guard) {
            app.Frame(STEP);
        }
        return Now() - start;
    }
};

TEST_F(ButtonComponentsTest, ComponentsAreMadeFromTemplateDataWithTheirFields) {
    for (const char* name : {"UIButtonSound", "UIButtonTransition", "ButtonStateChange"}) {
        EXPECT_TRUE(app.Registry().Has(name)) << name;
    }
    // No scaleTo or duration is given here, so the 0.9 and 0.2 below are the component's own
    // defaults.
    Node* plain = MakeButton(ButtonData());
    auto* transition = plain->GetComponent<UIButtonTransition>();
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->scaleTo, 0.9f);
    EXPECT_FLOAT_EQ(transition->duration, 0.2f);
    EXPECT_EQ(plain->GetComponent<UIButtonSound>()->SoundClip, "Sounds/ClickBtn");
    auto* state = plain->GetComponent<ButtonStateChange>();
    // The data gives the faces by name; the component must have resolved them to this button's own
    // children.
    EXPECT_EQ(state->NormalState(), plain->Find("Normal"));
    EXPECT_EQ(state->PressState(), plain->Find("Press"));

    Node* tuned = MakeButton(ButtonData({{"scaleTo", 0.75}, {"duration", 0.5}}));
    EXPECT_FLOAT_EQ(tuned->GetComponent<UIButtonTransition>()->scaleTo, 0.75f);
    EXPECT_FLOAT_EQ(tuned->GetComponent<UIButtonTransition>()->duration, 0.5f);
}

TEST_F(ButtonComponentsTest, ClickPlaysTheButtonsClipOnceEvenWithTheSoundSwitchOff) {
    MakeButton(ButtonData());
    UserData data(app, app.Extension<WoodConfig>());
    data.Init();
    // Switched off before any click, so a sound heard below shows that button clicks do not follow
    // this setting.
    data.SetSoundEnable(false);
    app.Extension<AudioManager>().SetUserData(&data);

    Press();
    EXPECT_TRUE(Playing().empty()) << "a press alone is silent";
    Release();
    const std::vector<int> playing = Playing();
    // Must stop the test on failure, because playing[0] is read next.
    ASSERT_EQ(playing.size(), 1u);
    // PlaysFor runs the clip to its end, which also leaves the pool silent for the second press
    // below.
    EXPECT_NEAR(PlaysFor(playing[0]), soundtest::LengthOf(AudioIndex::ClickBtn), STEP)
        << "the ClickBtn clip, played once";

    // Released off the button: no click, no sound.
    Press();
    Release(OUTSIDE);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(ButtonComponentsTest, NoSoundWithoutAClipOrWhenTheButtonTakesNoClicks) {
    Node* node = MakeButton(ButtonData());
    node->GetComponent<engine::Button>()->SetInteractable(false);
    Click();
    EXPECT_TRUE(Playing().empty()) << "a button that swallows clicks makes no sound";

    // Clicks work again, so the emptied clip name is the one thing left to keep the next click
    // silent.
    node->GetComponent<engine::Button>()->SetInteractable(true);
    node->GetComponent<UIButtonSound>()->SoundClip.clear();
    Click();
    EXPECT_TRUE(Playing().empty());

    node->GetComponent<UIButtonSound>()->SoundClip = "Sounds/NoSuchClip";
    app.Extension<engine::Log>().Capture();
    Click();
    Click();
    const std::string reported = app.Extension<engine::Log>().Captured();
    EXPECT_TRUE(Playing().empty());
    EXPECT_NE(reported.find("Sounds/NoSuchClip"), std::string::npos) << reported;
    // Equal first and last positions mean a single occurrence. The check before it is needed too,
    // since without a match both would be npos and equal as well.
    EXPECT_EQ(reported.find("Sounds/NoSuchClip"), reported.rfind("Sounds/NoSuchClip"))
        << "reported once: " << reported;
}

TEST_F(ButtonComponentsTest, PressShrinksToScaleToOverDurationAndReleaseGrowsBack) {
    // Pairs the JSON fields with the values they should lead to; the first case gives no fields
    // and so covers the defaults.
    struct Case {
        nlohmann::json fields;
        float scaleTo, duration;
    };
    const std::vector<Case> cases = {
        {nlohmann::json::object(), 0.9f, 0.2f},
        {{{"scaleTo", 0.5}, {"duration", 0.4}}, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        Node* node = MakeButton(ButtonData(c.fields));
        Press();
        // The tween runs from the frame after the press, so it ends `duration` after it.
        const double pressed = Now();
        // Taken from the engine's own curve, so the midpoint checks hold whatever shape the
        // default ease has.
        const float half = engine::EvaluateEase(engine::Ease::Default, 0.5f);
        RunUntil(pressed + c.duration / 2);
        // With the defaults this expects 1 - 0.1 * half, ten frames after the press.
        EXPECT_NEAR(node->localScale.x, 1 + (c.scaleTo - 1) * half, 1e-3);
        RunUntil(pressed + c.duration);
        EXPECT_NEAR(node->localScale.x, c.scaleTo, 1e-4);
        EXPECT_NEAR(node->localScale.y, c.scaleTo, 1e-4);
        EXPECT_NEAR(node->localScale.z, c.scaleTo, 1e-4);
        RunUntil(pressed + c.duration + 0.3);
        EXPECT_NEAR(node->localScale.x, c.scaleTo, 1e-4) << "held pressed";

        Release();
        const double released = Now();
        RunUntil(released + c.duration / 2);
        // The way back starts at scaleTo and covers the same distance: 0.9 + 0.1 * half with the
        // defaults.
        EXPECT_NEAR(node->localScale.x, c.scaleTo + (1 - c.scaleTo) * half, 1e-3);
        RunUntil(released + c.duration);
        EXPECT_NEAR(node->localScale.x, 1, 1e-4);
        // The next case puts its button at the same point, so this one has to be gone before that
        // one is pressed.
        node->Destroy();
        app.Frame(STEP);
    }
}

TEST_F(ButtonComponentsTest, QuickReleaseGrowsBackFromWhereThePressGot) {
    Node* node = MakeButton(ButtonData());
    Press();
    // Five frames into a press of 20, so the scale is caught strictly between 1 and 0.9.
    RunUntil(Now() + 0.05);
    const float held = node->localScale.x;
    EXPECT_LT(held, 1.0f);
    EXPECT_GT(held, 0.9f);
    Release();
    const double released = Now();
    const float half = engine::EvaluateEase(engine::Ease::Default, 0.5f);
    float last = held;
    // Growing back takes the full 0.2 although the press got only part of the way, so the loop
    // runs 20 frames and compares each with the one before.
    while (Now() < released + 0.2 - STEP / 2) {
        app.Frame(STEP);
        EXPECT_GE(node->localScale.x, last - 1e-6f) << "no press tween pulling the other way";
        last = node->localScale.x;
        // Frames lie a whole STEP apart, so this picks out one frame, the tenth after the release.
        if (std::abs(Now() - (released + 0.1)) < STEP / 2) {
            EXPECT_NEAR(node->localScale.x, held + (1 - held) * half, 1e-3);
        }
    }
    EXPECT_NEAR(node->localScale.x, 1, 1e-4);
}

TEST_F(ButtonComponentsTest, FacesFollowPressReleaseAndLeavingTheButton) {
    Node* node = MakeButton(ButtonData());
    Node* normal = node->Find("Normal");
    Node* pressed = node->Find("Press");
    // Joins the names of the active faces: both showing gives "normalpressed" and neither gives an
    // empty string, so one comparison checks both nodes.
    const auto faces = [&] {
        return std::string(normal->ActiveSelf() ? "normal" : "") +
               (pressed->ActiveSelf() ? "pressed" : "");
    };
    EXPECT_EQ(faces(), "normal") << "shown normal on creation";
    Press();
    EXPECT_EQ(faces(), "pressed");
    // Half the button's width is 100, so a shift of 50 stays on it.
    input.PointerMove(0, {CENTRE.x + 50, CENTRE.y});
    app.Frame(STEP);
    EXPECT_EQ(faces(), "pressed") << "still over the button";
    Release();
    EXPECT_EQ(faces(), "normal");

    Press();
    input.PointerMove(0, OUTSIDE);
    app.Frame(STEP);
    EXPECT_EQ(faces(), "normal") << "the pointer left while held";
    Release(OUTSIDE);
    EXPECT_EQ(faces(), "normal");
}

TEST_F(ButtonComponentsTest, SwitchedOffWhileHeldComesBackNormal) {
    Node* node = MakeButton(ButtonData());
    Press();
    // Longer than the 0.2 press, so the button is fully shrunk when it is switched off.
    RunUntil(Now() + 0.3);
    node->SetActive(false);
    input.PointerUp(0, CENTRE);  // goes nowhere: the button is off
    app.Frame(STEP);
    node->SetActive(true);
    app.Frame(STEP);
    EXPECT_TRUE(node->Find("Normal")->ActiveSelf());
    EXPECT_FALSE(node->Find("Press")->ActiveSelf());
    // Only two frames have run since the switch-off, too few for a 0.2 tween to finish, so the
    // scale must have been put back directly.
    EXPECT_NEAR(node->localScale.x, 1, 1e-6);
}

TEST_F(ButtonComponentsTest, DestroyedFacesAreLeftAlone) {
    Node* node = MakeButton(ButtonData());
    node->Find("Press")->Destroy();
    app.Frame(STEP);
    auto* state = node->GetComponent<ButtonStateChange>();
    // A face that is gone reads as null, not as a stale pointer.
    EXPECT_EQ(state->PressState(), nullptr);
    Press();
    // The face that is left must still follow press and release without its partner.
    EXPECT_FALSE(node->Find("Normal")->ActiveSelf());
    Release();
    EXPECT_TRUE(node->Find("Normal")->ActiveSelf());
}

}  // namespace
