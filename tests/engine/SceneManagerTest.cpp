/*
 * Runs scene changes on a whole app, frame by frame, and checks when the node tree is swapped,
 * what wakes or dies, and what a failed load leaves behind. Probe components write their life
 * events to one log, and a scene-loaded callback writes names to another. Tests ask for a scene,
 * call app.Frame to let the request advance, then read both logs, the active scene name and the
 * tree. Most start from EnterFirstScene, which empties the logs so that only later events are
 * seen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ResourceTestComponents.h"

namespace {

using engine::App;
using engine::Node;
using engine::ResourceError;
using engine::SceneManager;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct SceneManagerTest : ::testing::Test {
    static constexpr double STEP = 1.0 / 60;
    std::vector<std::string> log;  // outlives the app, whose teardown still logs
    std::vector<std::string> loaded;
    App app{resourcetest::DataConfig()};
    // Bound to the app's own manager, so it has to be declared after app.
    SceneManager& scenes = app.Scenes();

    SceneManagerTest() {
        resourcetest::RegisterProbe(app.Registry(), log);
        scenes.OnSceneLoaded([this](const std::string& name) { loaded.push_back(name); });
    }

    // An ASSERT failing in here leaves this helper only; the calling test goes on.
    void EnterFirstScene() {
        scenes.LoadScene("FixtureFirst");
        app.Frame(STEP);
        ASSERT_EQ(scenes.ActiveSceneName(), "FixtureFirst");
        log.clear();
        loaded.clear();
    }
};

TEST_F(SceneManagerTest, LoadSceneSwapsTheTreeAtTheEndOfTheFrame) {
    Node* old = app.SceneRoot().AddChild("Leftover");
    scenes.LoadScene("FixtureFirst");
    EXPECT_EQ(scenes.ActiveSceneName(), "");
    EXPECT_EQ(app.FindNode("Canvas/Title"), nullptr) << "applied only at the end of the frame";
    EXPECT_EQ(app.FindNode("Leftover"), old);

    app.Frame(STEP);
    EXPECT_EQ(scenes.ActiveSceneName(), "FixtureFirst");
    EXPECT_EQ(app.SceneRoot().Name(), "FixtureFirst") << "the root is named after the scene";
    // The old node is looked up by name from here on, because the pointer taken before the swap
    // may no longer be followed.
    EXPECT_EQ(app.FindNode("Leftover"), nullptr);
    EXPECT_NE(app.FindNode("Canvas/Title"), nullptr);
    EXPECT_THAT(log, ElementsAre("first.Awake target=Canvas peer=- count=0",
                                 "keeper.Awake target=- peer=- count=0"));
    EXPECT_THAT(loaded, ElementsAre("FixtureFirst"));
}

TEST_F(SceneManagerTest, AsyncLoadRisesOverFramesThenActivates) {
    EnterFirstScene();
    auto load = scenes.LoadSceneAsync("FixtureSecond");
    std::vector<float> progress{load->progress};
    // The first entry is read before any frame, so the four expected values mean three frames. The
    // limit of 10 entries ends the loop if the load never finishes.
    while (!load->isDone && progress.size() < 10) {
        app.Frame(STEP);
        progress.push_back(load->progress);
    }
    EXPECT_THAT(progress, ElementsAre(0.0f, SceneManager::PARSED_PROGRESS,
                                      SceneManager::HELD_PROGRESS, 1.0f));
    EXPECT_EQ(scenes.ActiveSceneName(), "FixtureSecond");
    EXPECT_THAT(loaded, ElementsAre("FixtureSecond"));
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNinetyPercent) {
    EnterFirstScene();
    auto load = scenes.LoadSceneAsync("FixtureSecond");
    load->allowSceneActivation = false;
    // Thirty frames are ten times what the load needs when nothing holds it, so a hold that merely
    // delays activation would show.
    for (int frame = 0; frame < 30; ++frame) app.Frame(STEP);
    EXPECT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(scenes.ActiveSceneName(), "FixtureFirst");
    EXPECT_NE(app.FindNode("Canvas/Title"), nullptr) << "the old scene keeps running";
    EXPECT_TRUE(log.empty()) << "the held scene is built but nothing in it wakes";
    EXPECT_TRUE(loaded.empty());

    load->allowSceneActivation = true;
    // One frame is enough once the hold is lifted, since the scene has already been built and only
    // its activation is left.
    app.Frame(STEP);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->progress, 1.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "FixtureSecond");
    EXPECT_EQ(app.FindNode("Canvas/Title"), nullptr);
    EXPECT_NE(app.FindNode("Canvas/Board"), nullptr);
    EXPECT_THAT(log, Contains("first.OnDestroy"));
    EXPECT_THAT(log, Contains("second.Awake target=Board peer=- count=0"));
    EXPECT_THAT(loaded, ElementsAre("FixtureSecond"));
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveASceneChange) {
    EnterFirstScene();
    Node* keeper = app.FindNode("Keeper");
    ASSERT_NE(keeper, nullptr);
    app.DontDestroyOnLoad(keeper);
    scenes.LoadScene("FixtureSecond");
    app.Frame(STEP);
    // The same address shows that the node was kept, not rebuilt under the same name.
    EXPECT_EQ(app.FindNode("Keeper"), keeper);
    EXPECT_EQ(keeper->GetComponent<resourcetest::Probe>()->label, "keeper");
    EXPECT_THAT(log, Contains("first.OnDestroy"));
    EXPECT_THAT(log, Not(Contains("keeper.OnDestroy")));
    // A further frame gives any late teardown of the old scene a chance to reach the keeper.
    app.Frame(STEP);
    EXPECT_TRUE(keeper->ActiveInHierarchy());
}

TEST_F(SceneManagerTest, FailedLoadThrowsFromTheFrameAndKeepsTheScene) {
    struct Case {
        const char* scene;
        const char* mention;
    };
    // Three ways to fail: no such file, a scene that names an unknown component type, and a path
    // that leaves the folder.
    const Case cases[] = {
        {"FixtureAbsent", "Scenes/FixtureAbsent"},
        {"FixtureBroken", "unknown component type \"NoSuchComponent\""},
        {"../Prefabs/FixtureCell", "inside the resource folder"},
    };
    EnterFirstScene();
    Node* title = app.FindNode("Canvas/Title");
    // All six combinations use the same app in turn, so whatever a failed load left behind would
    // upset the next case.
    for (bool async : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + (async ? " async" : ""));
            auto load = async ? scenes.LoadSceneAsync(c.scene) : nullptr;
            if (!async) scenes.LoadScene(c.scene);
            bool thrown = false;
            // The error comes out of app.Frame, not out of the request. Up to four frames are
            // allowed because an async load spreads its work, and the loop stops at the first
            // throw.
            for (int frame = 0; frame < 4 && !thrown; ++frame) {
                try {
                    app.Frame(STEP);
                } catch (const ResourceError& e) {
                    thrown = true;
                    EXPECT_THAT(e.what(), HasSubstr(c.mention));
                }
            }
            EXPECT_TRUE(thrown);
            EXPECT_FALSE(scenes.IsLoading()) << "a failed request is dropped";
            if (load) {
                EXPECT_FALSE(load->isDone);
            }
            EXPECT_EQ(scenes.ActiveSceneName(), "FixtureFirst");
            EXPECT_EQ(app.FindNode("Canvas/Title"), title);
            // A dropped request may not be tried again: the next frame has to run without
            // throwing.
            EXPECT_NO_THROW(app.Frame(STEP));
        }
    }
    EXPECT_TRUE(log.empty()) << "nothing of a failed scene wakes, nothing of the old one dies";
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
