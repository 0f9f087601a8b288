/*
 * Changes scenes behind an overlay that covers the whole window. LoadLevel builds a persistent
 * canvas with its own camera, and Begin starts the fade to the colour on it. AfterFadeOut, bound
 * by name in the constructor, then loads the scene; the scene-loaded listener starts the second
 * fade, and AfterFadeIn destroys the canvas. The per-app state holds the canvas with its life
 * token, which is how LoadLevel knows that a transition is still running.
 */
#include "game/round/GameSceneManager.h"

#include <algorithm>

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

namespace {

// Per app, not global: a test's fresh App starts with no scene requested.
struct TransitionState {
    std::string currentSceneName;
    engine::Node* canvasObject = nullptr;
    std::weak_ptr<void> canvasLife;

    // The raw pointer is not reset when the canvas goes; the expired token turns it into nullptr
    // here.
    engine::Node* Canvas() const { return canvasLife.expired() ? nullptr : canvasObject; }
};

engine::Node* MakeCanvas(engine::App& app) {
    engine::Node* canvas = app.SceneRoot().AddChild(GameSceneManager::CANVAS_NAME);
    // The canvas has to outlive the scene replaced in the middle of the transition.
    app.DontDestroyOnLoad(canvas);
    canvas->layer = GameSceneManager::LAYER;
    engine::Node* cameraNode = canvas->AddChild("Camera");
    cameraNode->localPosition = {0, 0, 10};
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->orthographicSize = GameSceneManager::ORTHOGRAPHIC_SIZE;
    camera->depth = GameSceneManager::CAMERA_DEPTH;
    // One bit, for layer 19: this camera draws the overlay and not the scenes. As it does not
    // clear the screen, the scene stays visible beneath a half-faded overlay.
    camera->cullingMask = 1u << GameSceneManager::LAYER;
    camera->clearsScreen = false;
    return canvas;
}

}  // namespace

GameSceneManager::GameSceneManager() {
    Bind("AfterFadeOut", [this] { AfterFadeOut(); });
    Bind("AfterFadeIn", [this] { AfterFadeIn(); });
}

bool GameSceneManager::LoadLevel(engine::App& app, const std::string& level, float /*duration*/,
                                 engine::Color fadeColor) {
    auto& state = app.Extension<TransitionState>();
    // Tested before anything is touched, so a refused request leaves the popups and the recorded
    // name as they were.
    if (state.Canvas()) return false;
    UIManager::ClearCurrent(app);
    engine::Node* canvas = MakeCanvas(app);
    state.canvasObject = canvas;
    state.canvasLife = canvas->LifeToken();
    engine::Node* transition = canvas->AddChild(TRANSITION_NAME);
    transition->layer = LAYER;
    auto* manager = transition->AddComponent<GameSceneManager>();
    manager->Begin(level, fadeColor);
    // Recorded at the request, so during the fade-out it already names the target while the old
    // scene is still showing.
    state.currentSceneName = level;
    return true;
}

const std::string& GameSceneManager::CurrentSceneName(engine::App& app) {
    return app.Extension<TransitionState>().currentSceneName;
}

engine::Node* GameSceneManager::CanvasObject(engine::App& app) {
    return app.Extension<TransitionState>().Canvas();
}

void GameSceneManager::Begin(std::string level, engine::Color fadeColor) {
    engine::App& app = GetApp();
    _level = std::move(level);
    m_overlay = GetNode()->AddChild("Overlay");
    m_overlay->layer = LAYER;
    // Over the whole window at its aspect (a phone's, a desktop's) at this height.
    const float aspect =
        static_cast<float>(app.ScreenWidth()) / static_cast<float>(std::max(1, app.ScreenHeight()));
    // The camera shows 1280 units of height. A 720 by 1280 window has aspect 0.56, raised to 2,
    // giving a width of 2560; a 3000 by 1000 window gives 3840.
    m_overlay->size = {2 * ORTHOGRAPHIC_SIZE * std::max(2.0f, aspect), 2 * ORTHOGRAPHIC_SIZE};
    // The colour is made opaque whatever alpha the caller passed, because the fading is done
    // through the node's alpha, which starts at 0.
    fadeColor.a = 1;
    m_overlay->AddComponent<engine::Image>()->color = fadeColor;
    m_overlay->alpha = 0;
    _animator = GetNode()->AddComponent<engine::Animator>();
    for (const char* state : {STATE_FADE_OUT, STATE_FADE_IN}) {
        const std::string path = std::string("Animations/") + state;
        _animator->LoadClips(app.GetResources().LoadJson(path), path);
    }
    _animator->Play(STATE_FADE_OUT);
}

void GameSceneManager::AfterFadeOut() {
    engine::App& app = GetApp();
    // Registered before LoadScene, so a load that completes inside that call is still heard.
    _sceneListener = app.Scenes().OnSceneLoaded([this](const std::string&) { OnSceneLoaded(); });
    app.Scenes().LoadScene(_level);
}

void GameSceneManager::OnSceneLoaded() {
    // Listens for one load. The exchange zeroes the id, so OnDestroy does not remove the listener
    // a second time.
    GetApp().Scenes().RemoveSceneLoaded(std::exchange(_sceneListener, 0));
    _animator->Play(STATE_FADE_IN);
}

// The parent is the canvas, so its camera and overlay go with it, and the expired token lets
// LoadLevel accept the next request.
void GameSceneManager::AfterFadeIn() {
    // Destroys are deferred, so the frame that showed the scene fully ends first.
    GetNode()->Parent()->Destroy();
}

void GameSceneManager::OnDestroy() {
    // Covers destruction while the load is pending: the listener holds a plain `this`. An id of 0
    // means none is registered.
    if (_sceneListener) GetApp().Scenes().RemoveSceneLoaded(std::exchange(_sceneListener, 0));
}

}  // namespace Tessaroo
