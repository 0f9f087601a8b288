/*
 * Steps scene changes frame by frame on a 1/60 s clock and watches what GameSceneManager does to
 * the overlay, the old scene and the listed popups. LoadLevel destroys the popups and records the
 * scene name at once; the rest advances with app.Frame: fade out, replacement behind a covered
 * screen, fade in, removal of the transition canvas. The tests read that progress from life tokens
 * of old nodes and from CanvasObject, which is null once the change is over. Until then a further
 * LoadLevel returns false and leaves the recorded name alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "game/round/GameSceneManager.h"
#include "game/shell/BaseView.h"
#include "game/shell/GameComponents.h"
#include "game/shell/UIManager.h"

namespace {

using Tessaroo::BaseView;
using Tessaroo::GameSceneManager;
using Tessaroo::UIManager;

constexpr double STEP = 1.0 / 60;

// The shipped home scene, with a cached popup listed in its view manager.
struct GameSceneManagerTest : ::testing::Test {
    engine::App app{Config()};

    static engine::AppConfig Config() {
        engine::AppConfig config;
        config.resourceDir = TESSAROO_RESOURCE_DIR;
        return config;
    }

    void SetUp() override {
        // Both sets of component types have to be registered before LoadScene, which builds the
        // scene's nodes from them.
        engine::RegisterEngineComponents(app.Registry());
        Tessaroo::RegisterGameComponents(app.Registry());
        app.Scenes().LoadScene("Home");
        app.Frame(STEP);
        app.Frame(STEP);
    }

    // A hidden popup kept for reuse, the kind that would outlive a careless scene change.
    BaseView* ListHiddenPopup() {
        UIManager* manager = UIManager::Instance(app);
        EXPECT_NE(manager, nullptr);
        engine::Node* node = manager->GetNode()->AddChild("Popup");
        auto* view = node->AddComponent<BaseView>();
        node->SetActive(false);
        manager->AddView(view);
        return view;
    }

    // Returns -1 when the canvas or overlay is missing, which keeps that case apart from a present
    // but fully transparent overlay at 0.
    float OverlayAlpha() {
        engine::Node* canvas = GameSceneManager::CanvasObject(app);
        if (!canvas) return -1;
        engine::Node* overlay = canvas->Find("Transition/Overlay");
        return overlay ? overlay->WorldAlpha() : -1;
    }
    double Now() { return app.GetClock().Time(); }
};

TEST_F(GameSceneManagerTest, PopupsGoAtOnceAndTheSceneNameIsKnownBeforeTheLoad) {
    EXPECT_EQ(GameSceneManager::CurrentSceneName(app), "");
    BaseView* view = ListHiddenPopup();
    // Weak pointers watch the nodes without keeping them alive. They are taken before the change
    // because view must not be touched once the next frame has freed its node; until then
    // IsDestroyed can still be asked.
    const std::weak_ptr<void> viewLife = view->GetNode()->LifeToken();
    const std::weak_ptr<void> oldScene = app.FindNode("Canvas")->LifeToken();

    ASSERT_TRUE(GameSceneManager::LoadLevel(app, "Home"));
    EXPECT_TRUE(UIManager::Instance(app)->LoadViewList().empty());
    EXPECT_TRUE(view->GetNode()->IsDestroyed());
    EXPECT_EQ(GameSceneManager::CurrentSceneName(app), "Home");
    app.Frame(STEP);
    EXPECT_TRUE(viewLife.expired());
    EXPECT_FALSE(oldScene.expired()) << "the old scene stays until the screen is covered";
}

TEST_F(GameSceneManagerTest, FadesOutInPointThreeSecondsThenInInPointOneFive) {
    const std::weak_ptr<void> oldScene = app.FindNode("Canvas")->LifeToken();
    const double start = Now();
    ASSERT_TRUE(GameSceneManager::LoadLevel(app, "Home"));
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);

    double covered = -1, replaced = -1, gone = -1;
    float lastAlpha = 0;
    while (Now() - start < 1.0 && gone < 0) {
        app.Frame(STEP);
        // Tested before the alpha is read, since OverlayAlpha would give -1 for the missing canvas
        // and fail the fade-in checks.
        if (!GameSceneManager::CanvasObject(app)) {
            gone = Now() - start;
            break;
        }
        const float alpha = OverlayAlpha();
        if (replaced < 0 && oldScene.expired()) {
            replaced = Now() - start;
            EXPECT_GE(alpha, 1 - 1e-4f) << "the new scene comes in behind a covered screen";
        } else if (replaced < 0) {
            EXPECT_GT(alpha, lastAlpha) << "fading out at " << Now() - start;
        } else {
            EXPECT_LT(alpha, lastAlpha) << "fading in at " << Now() - start;
            EXPECT_GT(alpha, 0) << "the canvas goes with the frame that clears it";
        }
        if (covered < 0 && alpha >= 1 - 1e-4f) covered = Now() - start;
        lastAlpha = alpha;
    }
    // The tight tolerance works because both fades are whole numbers of frames: 0.3 s is 18 steps
    // and 0.15 s is 9.
    EXPECT_NEAR(covered, GameSceneManager::FADE_OUT_SECONDS, 1e-4);
    EXPECT_NEAR(replaced, covered, 1e-4) << "replaced in the frame the screen is covered";
    EXPECT_NEAR(gone - replaced, GameSceneManager::FADE_IN_SECONDS, 1e-4);
    EXPECT_EQ(app.Scenes().ActiveSceneName(), "Home");
    EXPECT_EQ(app.FindNode(GameSceneManager::CANVAS_NAME), nullptr);
}

TEST_F(GameSceneManagerTest, ARequestDuringATransitionIsIgnoredAndTheNextOneWorks) {
    ASSERT_TRUE(GameSceneManager::LoadLevel(app, "Home"));
    EXPECT_FALSE(GameSceneManager::LoadLevel(app, "Game"));
    EXPECT_EQ(GameSceneManager::CurrentSceneName(app), "Home");
    // 40 frames are about 0.67 s, longer than the 0.45 s of both fades, so the transition is over.
    for (int i = 0; i < 40; ++i) app.Frame(STEP);
    ASSERT_EQ(GameSceneManager::CanvasObject(app), nullptr);

    BaseView* view = ListHiddenPopup();
    EXPECT_TRUE(GameSceneManager::LoadLevel(app, "Home"));
    EXPECT_TRUE(view->GetNode()->IsDestroyed()) << "the view manager is emptied on every change";
}

}  // namespace
