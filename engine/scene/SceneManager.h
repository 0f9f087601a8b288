#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/AsyncLoad.h"

namespace engine {

class App;
class Node;
struct JsonAsset;

// Scenes are the file Scenes/<name>.json, in the prefab format; its root node
// becomes the app's scene root, named after the scene. Changes are queued and
// applied at the end of a frame (App::Frame calls Update), so a scene can
// ask to leave itself. Objects moved to the persistent root stay.
//
// A load that fails (missing file, bad data) throws ResourceError out of
// Update, and so out of App::Frame, where the main loop reports it and ends
// the program; the current scene is left as it was and the request dropped.
class SceneManager {
public:
    using SceneLoadedListener = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(App& app);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Replaces the scene at the end of this frame. A newer request replaces
    // a pending one (whose handle then never completes).
    void LoadScene(std::string name);
    // Reads the file at the end of this frame, builds the tree off-world at
    // the end of the next, then activates at the first end of frame at which
    // allowSceneActivation is true.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string name);

    // Empty until the first scene is active.
    const std::string& ActiveSceneName() const { return _activeScene; }
    bool IsLoading() const { return _request != nullptr; }

    // Called after a scene became active (its Awake and OnEnable have run,
    // Start has not). Answers an id for RemoveSceneLoaded.
    int OnSceneLoaded(SceneLoadedListener listener);
    void RemoveSceneLoaded(int listenerId);

    void Update();

    static constexpr float PARSED_PROGRESS = 0.5f;
    static constexpr float HELD_PROGRESS = 0.9f;

private:
    enum class Stage { Requested, Parsed, Built };
    struct Request;

    void Step(Request& request);
    void Activate();

    App& _app;
    std::unique_ptr<Request> _request;
    std::string _activeScene;
    std::vector<std::pair<int, SceneLoadedListener>> _listeners;
    int _nextListenerId = 1;
};

}  // namespace engine
