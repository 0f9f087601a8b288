/*
 * Owns the engine's services and two node trees, one for the current scene and one for what
 * outlives it, and drives them through a fixed frame order. Two counters, _liveChanges and
 * _treeChanges, tell Frame when its list of updating behaviours must be rechecked or collected
 * again. Nodes queued for destruction stay in memory until FlushDestroyed or a scene swap, so the
 * raw pointers in that list hold while behaviours update. QuietFor reads the state a frame leaves
 * behind to say how long the next one can wait.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/audio/AudioPool.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/replay/Recorder.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenManager.h"

namespace engine {

App::App(AppConfig config)
    : _config(std::move(config)),
      _screenWidth(_config.screenWidth),
      _screenHeight(_config.screenHeight),
      _random(_config.seed) {
    // A service that takes the App gets it half built: members made further down are still null,
    // so its constructor may use only what is made above it.
    _tweens = std::make_unique<TweenManager>(*this);
    _resources = std::make_unique<Resources>(_config.resourceDir);
    _registry = std::make_unique<ComponentRegistry>();
    _scenes = std::make_unique<SceneManager>(*this);
    _input = std::make_unique<InputRouter>(*this);
    _store = std::make_unique<KeyValueStore>();
    _audio = std::make_unique<AudioPool>();
    _physics = std::make_unique<Physics>(*this);
    _renderer = std::make_unique<Renderer>(*this);
    _sceneRoot = std::make_unique<Node>(*this, "");
    _sceneRoot->_worldRoot = true;
    _persistentRoot = std::make_unique<Node>(*this, "DontDestroyOnLoad");
    _persistentRoot->_worldRoot = true;
    _pendingStart.reserve(256);
    _frameBehaviours.reserve(1024);
    // First made, last freed: whatever goes before it may still report.
    Extension<Trace>();
}

App::~App() {
    // Behaviours get their OnDisable/OnDestroy while every service still exists.
    DestroyTree(*_sceneRoot);
    DestroyTree(*_persistentRoot);
    // Both trees have run their callbacks before either is freed, so an OnDestroy in one can still
    // reach nodes of the other.
    _sceneRoot.reset();
    _persistentRoot.reset();
    while (!_extensions.empty()) _extensions.pop_back();
}

App::ExtensionBase* App::FindExtension(const void* key) const {
    for (const auto& [k, e] : _extensions)
        if (k == key) return e.get();
    return nullptr;
}

const DrawList& App::LastDrawList() const {
    return _renderer->List();
}

void App::SetScreenSize(int width, int height) {
    // The recorder gets the size as it was passed in, before clamping: (0, 720) is recorded as
    // such but stored as 1 by 720.
    if (_recorder) {
        RecordedInput size;
        size.kind = RecordedInput::Kind::Size;
        size.width = width;
        size.height = height;
        _recorder->OnInput(size);
    }
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

void App::Frame(double deltaSeconds) {
    if (_recorder) _recorder->OnFrame(_clock.FrameCount() + 1, deltaSeconds);
    _clock.Advance(deltaSeconds);
    // Cleared before any work, so a RequestFrame made during this frame is still set when QuietFor
    // is asked afterwards.
    _frameRequested = false;
    const float dt = _clock.DeltaTime();
    _input->Dispatch();
    // Indexed because a Start may queue more behaviours and so move the vector's storage; those
    // added start in this same pass, before the first Update.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) _pendingStart[i]->RunStart();
    _pendingStart.clear();
    ++_sceneWalks;
    // Changes made by the Updates below raise _treeChanges past the value kept here, so they show
    // in the list from the next frame on.
    if (_collectedAtTree != _treeChanges) {
        _frameBehaviours.clear();
        CollectLive(*_sceneRoot, _frameBehaviours, true);
        CollectLive(*_persistentRoot, _frameBehaviours, true);
        _collectedAtTree = _treeChanges;
    }
    const std::uint64_t collectedAt = _liveChanges;
    for (Behaviour* b : _frameBehaviours) {
        // An earlier Update may have switched this one off; until one switches
        // anything, every behaviour collected is still live.
        if (b->_started && (_liveChanges == collectedAt || b->IsLive())) b->Update(dt);
    }
    _scheduler.RunTasks(dt);
    _scheduler.RunDue(_clock.Time());
    _tweens->Update(dt);
    _physics->Step(dt);
    // Asked before the destroys free any of them; what starts later in the
    // frame is a new behaviour (its Start is pending) or asks RequestFrame.
    _behavioursNeedFrames = AnyNeedsFrames();
    FlushDestroyed();
    _scenes->Update();
    // Callbacks run by a scene change may queue further destroys; these go before the draw list is
    // built.
    FlushDestroyed();
    _audio->Update(dt);
    _renderer->Build();
    if (_resourceFailure) {
        // Copied and cleared before the throw, so a caller that catches it and runs another frame
        // does not get the same failure again.
        const ResourceError failure = *_resourceFailure;
        _resourceFailure.reset();
        throw failure;
    }
}

// True does not prove that a behaviour asked: due tweens or tasks give it too. The list may hold
// behaviours switched off during this frame, hence IsLive.
bool App::AnyNeedsFrames() const {
    // Skipped when the next frame runs anyway: tweens or tasks have work on it.
    if (_tweens->QuietFor() <= 0 || _scheduler.QuietFor(_clock.Time()) <= 0) return true;
    for (const Behaviour* b : _frameBehaviours)
        if (b->NeedsFrames() && b->IsLive()) return true;
    return false;
}

double App::QuietFor() const {
    if (_frameRequested || _behavioursNeedFrames || !_pendingStart.empty() ||
        !_pendingDestroy.empty() || _input->HasQueued() || _scenes->IsLoading() ||
        _physics->Moving() || _audio->NeedsFrames()) {
        return 0;
    }
    return std::min(_tweens->QuietFor(), _scheduler.QuietFor(_clock.Time()));
}

std::string App::DescribePending() {
    std::string parts;
    auto add = [&](bool busy, std::string_view what) {
        if (!busy) return;
        if (!parts.empty()) parts += ", ";
        parts += what;
    };
    add(_frameRequested, "a frame requested");
    add(!_pendingStart.empty(), "behaviours to start");
    add(!_pendingDestroy.empty() || _input->HasQueued(), "destroys or input");
    add(_scenes->IsLoading(), "a scene loading");
    add(_physics->Moving(), "bodies moving");
    add(_audio->NeedsFrames(), "sounds advancing");
    add(_tweens->QuietFor() <= 0, "tweens");
    add(_scheduler.QuietFor(_clock.Time()) <= 0, "tasks or calls");
    std::vector<Behaviour*> live;
    // This is a full walk and counts in SceneWalks, unlike QuietFor, which walks nothing.
    CollectLiveBehaviours(live);
    for (const Behaviour* b : live)
        if (b->NeedsFrames()) add(true, "behaviour on " + b->GetNode()->Path());
    // Asked during the last frame and skipped then: tweens or tasks had work on it.
    add(_behavioursNeedFrames && parts.empty(), "the last frame's tweens or tasks");
    const double quiet = QuietFor();
    if (quiet <= 0) return "next frame (" + parts + ")";
    if (quiet == std::numeric_limits<double>::infinity()) return "nothing";
    char when[32];
    std::snprintf(when, sizeof when, "in %.2f s", quiet);
    // Exact comparison works because quiet is the smaller of these same two values; on a tie the
    // tween is named.
    return std::string(when) +
           (_tweens->QuietFor() == quiet ? " (a tween)" : " (a delayed call or task)");
}

void App::ReportResourceFailure(const ResourceError& error) {
    if (_config.stopOnResourceFailure && !_resourceFailure) {
        _resourceFailure = std::make_unique<ResourceError>(error);
    }
}

void App::CollectLiveBehaviours(std::vector<Behaviour*>& out) {
    ++_sceneWalks;
    CollectLive(*_sceneRoot, out, false);
    CollectLive(*_persistentRoot, out, false);
}

void App::CollectLive(Node& node, std::vector<Behaviour*>& out, bool updatingOnly) {
    if (!node._activeSelf || node._destroyMarked) return;
    // Returns before the node's own components are looked at, so the count has to include them as
    // well as those below; a count too low would hide Updates that should run.
    if (updatingOnly && node._updatersBelow == 0) return;
    for (auto& b : node._components)
        if (b->_enabled && (b->_updates || !updatingOnly)) out.push_back(b.get());
    for (auto& child : node._children) CollectLive(*child, out, updatingOnly);
}

void App::DontDestroyOnLoad(Node* node) {
    if (!node || node->Parent() != _sceneRoot.get()) return;
    node->SetParent(_persistentRoot.get());
}

Node* App::FindNode(std::string_view path) const {
    // A match on the root itself counts as none, and the search goes on to the persistent tree.
    // The scene wins when both hold the path.
    if (Node* n = _sceneRoot->Find(path); n && n != _sceneRoot.get()) return n;
    if (Node* n = _persistentRoot->Find(path); n && n != _persistentRoot.get()) return n;
    return nullptr;
}

void App::NotifyFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    _focusBehaviours.clear();
    CollectLiveBehaviours(_focusBehaviours);
    for (Behaviour* b : _focusBehaviours)
        if (b->IsLive()) b->OnApplicationFocus(hasFocus);
}

void App::ReplaceSceneRoot(std::unique_ptr<Node> root) {
    DestroyTree(*_sceneRoot);
    Node* old = _sceneRoot.get();
    // Both queues hold raw pointers into the old tree, which the assignment below frees, so its
    // entries must be gone by then.
    std::erase_if(_pendingDestroy, [&](Node* n) { return n == old || old->IsAncestorOf(n); });
    std::erase_if(_pendingStart, [&](Behaviour* b) { return b->GetNode()->IsDestroyed(); });
    _sceneRoot = std::move(root);
    // _frameBehaviours still points into the freed tree; the raised count makes the next frame
    // collect it afresh before use.
    NoteLiveChange();
    _sceneRoot->_parent = nullptr;
    _sceneRoot->_worldRoot = true;
    _sceneRoot->_activeSelf = true;
    _sceneRoot->PropagateActivation(true);
}

void App::QueueStart(Behaviour* behaviour) {
    _pendingStart.push_back(behaviour);
}

void App::QueueDestroy(Node* node) {
    _pendingDestroy.push_back(node);
}

// Runs the callbacks, parent before children, and frees nothing; the caller does that. A tree must
// pass through once, since a second pass would call OnDestroy again.
void App::DestroyTree(Node& node) {
    // Mark first, so Destroy() called from a callback cannot queue a node freed here.
    node._destroyMarked = true;
    NoteLiveChange();
    for (std::size_t i = 0; i < node._components.size(); ++i) node._components[i]->RunDestroy();
    for (std::size_t i = 0; i < node._children.size(); ++i) DestroyTree(*node._children[i]);
}

void App::FlushDestroyed() {
    std::vector<Node*>& batch = _destroyBatch;
    // Callbacks may queue more nodes, so batches run until none is left. If A and its child B are
    // both queued, B is dropped from the batch and DestroyTree(A) reaches it once.
    while (!_pendingDestroy.empty()) {
        batch.swap(_pendingDestroy);  // both keep their capacity across frames
        _pendingDestroy.clear();
        // A node inside another marked subtree goes with its ancestor.
        std::erase_if(batch, [](Node* n) { return n->_parent && n->_parent->IsDestroyed(); });
        for (Node* n : batch) DestroyTree(*n);
        std::erase_if(_pendingStart, [](Behaviour* b) { return b->GetNode()->IsDestroyed(); });
        // Freed only after the whole batch has had its callbacks, so these can still touch one
        // another's nodes.
        for (Node* n : batch) {
            if (n->_parent) n->DetachFromParent();  // the returned owner frees it
        }
        batch.clear();
    }
}

}  // namespace engine
