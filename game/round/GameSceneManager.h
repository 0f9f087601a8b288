#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class App;
class Node;
}  // namespace engine

namespace Tessaroo {

// Moves between the home and game scenes behind a short fade: the popups go
// at once, the screen fades to the colour (clip SceneFadeOut), the scene is
// replaced behind it, and the overlay fades away (SceneFadeIn). It rides on
// a persistent "TransitionCanvas" that it destroys when done.
class GameSceneManager : public engine::Behaviour {
public:
    static constexpr float FADE_OUT_SECONDS = 0.3f;
    static constexpr float FADE_IN_SECONDS = 0.15f;
    // Above the scenes' cameras, below the ad overlay's.
    static constexpr int LAYER = 19;
    static constexpr float CAMERA_DEPTH = 90;
    static constexpr float ORTHOGRAPHIC_SIZE = 640;
    static constexpr const char* CANVAS_NAME = "TransitionCanvas";
    static constexpr const char* TRANSITION_NAME = "Transition";
    static constexpr const char* STATE_FADE_OUT = "SceneFadeOut";
    static constexpr const char* STATE_FADE_IN = "SceneFadeIn";

    // `duration` is accepted for the callers' sake; the fade times are fixed.
    // A request while a transition runs is ignored (answers false), since its
    // end would destroy the newer canvas.
    static bool LoadLevel(engine::App& app, const std::string& level, float duration = 1,
                          engine::Color fadeColor = {0, 0, 0, 1});
    // The scene last requested through LoadLevel; empty until the first request.
    static const std::string& CurrentSceneName(engine::App& app);
    // The canvas of the running transition, or nullptr.
    static engine::Node* CanvasObject(engine::App& app);

    engine::Node* Overlay() const { return m_overlay; }

    GameSceneManager();

protected:
    void OnDestroy() override;

private:
    void Begin(std::string level, engine::Color fadeColor);
    void AfterFadeOut();
    void OnSceneLoaded();
    void AfterFadeIn();

    std::string _level;
    engine::Node* m_overlay = nullptr;
    engine::Animator* _animator = nullptr;
    int _sceneListener = 0;
};

}  // namespace Tessaroo
