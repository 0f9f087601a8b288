/*
 * Queues at most one scene change and carries it out from Update in stages: read the JSON, build
 * the node tree, swap it in as the app's scene root. LoadScene and LoadSceneAsync only fill
 * _request. A request without a handle passes through all stages in one Update; one with a handle
 * advances a stage per call and then waits for allowSceneActivation. Activate empties _request,
 * swaps the root, completes the handle and then tells the listeners.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/trace/Trace.h"

namespace engine {

struct SceneManager::Request {
    std::string name;
    std::shared_ptr<AsyncLoad> handle;  // null for a plain LoadScene
    Stage stage = Stage::Requested;
    // Borrowed from Resources: it must stay valid until the Parsed step, which for an asynchronous
    // load is a later Update.
    const JsonAsset* asset = nullptr;
    std::unique_ptr<Node> root;
};

SceneManager::SceneManager(App& app) : _app(app) {}

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(std::string name) {
    _request = std::make_unique<Request>();
    _request->name = std::move(name);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string name) {
    auto handle = std::make_shared<AsyncLoad>();
    handle->sceneName = name;
    _request = std::make_unique<Request>();
    _request->name = std::move(name);
    _request->handle = handle;
    return handle;
}

int SceneManager::OnSceneLoaded(SceneLoadedListener listener) {
    _listeners.emplace_back(_nextListenerId, std::move(listener));
    return _nextListenerId++;
}

void SceneManager::RemoveSceneLoaded(int listenerId) {
    std::erase_if(_listeners, [&](const auto& entry) { return entry.first == listenerId; });
}

void SceneManager::Update() {
    if (!_request) return;
    // Checked before any step, so a tree built in this call is activated by a later Update at the
    // earliest, even when allowSceneActivation is already true.
    if (_request->handle && _request->stage == Stage::Built) {
        if (_request->handle->allowSceneActivation) Activate();
        return;
    }
    try {
        // An asynchronous load takes one step per frame; a plain one does all now.
        do {
            Step(*_request);
        } while (!_request->handle && _request->stage != Stage::Built);
    } catch (...) {
        _request.reset();
        throw;
    }
    if (!_request->handle) Activate();
}

void SceneManager::Step(Request& request) {
    switch (request.stage) {
        case Stage::Requested:
            request.asset = &_app.GetResources().LoadJsonAsset("Scenes/" + request.name);
            request.stage = Stage::Parsed;
            if (request.handle) request.handle->progress = PARSED_PROGRESS;
            break;
        case Stage::Parsed:
            request.root = Build(_app, request.asset->value, request.asset->file);
            request.root->SetName(request.name);
            request.stage = Stage::Built;
            if (request.handle) request.handle->progress = HELD_PROGRESS;
            break;
        case Stage::Built:
            break;
    }
}

void SceneManager::Activate() {
    // Taken out first: the new scene's Awake may already ask for the next one.
    std::unique_ptr<Request> request = std::move(_request);
    // Set before the root is replaced, so code run by the swap already reads the new name.
    _activeScene = request->name;
    _app.ReplaceSceneRoot(std::move(request->root));
    if (request->handle) {
        request->handle->progress = 1;
        request->handle->isDone = true;
    }
    _app.Extension<Trace>().Record("scene", _activeScene);
    const auto listeners = _listeners;  // a listener may add or remove listeners
    // A listener removed by an earlier one in this round is still called; one added waits for the
    // next scene.
    for (const auto& [id, listener] : listeners) listener(_activeScene);
}

}  // namespace engine
