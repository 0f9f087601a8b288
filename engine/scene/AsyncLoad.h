#pragma once

#include <string>

namespace engine {

// The handle of a scene loading over several frames. The loader writes
// progress and isDone; the game may hold activation back.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0;  // rises while loading, stays at 0.9 while activation is held
    bool allowSceneActivation = true;
    bool isDone = false;  // the scene is the active one
};

}  // namespace engine
