#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Behaviour;
class Node;
class TweenManager;
class Resources;
class ResourceError;
class ComponentRegistry;
class SceneManager;
class InputRouter;
class KeyValueStore;
class AudioPool;
class Physics;
class Renderer;
class Recorder;
struct DrawList;

// What the phone tells about itself; a setting on desktop.
struct DeviceInfo {
    std::string model = "desktop";
    std::string appVersion = "1.0.0";
    int memoryMegabytes = 4096;
};

struct AppConfig {
    std::filesystem::path resourceDir{};
    std::uint64_t seed = 1;
    int screenWidth = 720;
    int screenHeight = 1280;
    DeviceInfo device{};
    // Where the player's files live (the store, logs); empty in tests that keep nothing.
    std::filesystem::path dataFolder{};
    // A resource that fails to load while the game runs (reported through
    // ReportResourceFailure) ends the frame with that ResourceError, so the
    // program stops naming the file instead of showing a screen that waits for
    // it. Off in tests that look at how one part copes.
    bool stopOnResourceFailure = false;
};

// The one object every engine service hangs off. A test makes a fresh App
// and gets a fresh world: there is no engine state outside it.
class App {
public:
    explicit App(AppConfig config);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // One frame: input, Start, Update, tasks, delayed calls, tweens, physics,
    // end-of-frame destroys, a pending scene change, audio, then the draw list.
    void Frame(double deltaSeconds);
    // What is left to do, in seconds of game time before a frame has work: 0
    // when the next frame must run (something moves, a task or a sound runs
    // on the frames, a behaviour said NeedsFrames, input or a new scene
    // waits), the time to the next delayed call or timer, or infinity when
    // nothing is pending, so a window may sleep until an event. Walks nothing.
    double QuietFor() const;
    // Makes the next frame run whatever else is pending: for work that
    // starts outside a behaviour's Update (a state played from a callback).
    void RequestFrame() { _frameRequested = true; }
    // What QuietFor is made of, for a person: "nothing", "in 1.25 s (...)" or
    // "next frame (...)" naming the parts (the behaviours by node path).
    std::string DescribePending();
    // How often the live scene was walked for its behaviours (each frame
    // once, each focus change once); each frame's draw list walks it too.
    std::uint64_t SceneWalks() const { return _sceneWalks; }
    // A part that could not load a resource it needs says so here; see
    // AppConfig::stopOnResourceFailure. The first failure of a frame is kept.
    void ReportResourceFailure(const ResourceError& error);

    Clock& GetClock() { return _clock; }
    Random& GetRandom() { return _random; }
    Scheduler& GetScheduler() { return _scheduler; }
    TweenManager& Tweens() { return *_tweens; }
    Resources& GetResources() { return *_resources; }
    ComponentRegistry& Registry() { return *_registry; }
    SceneManager& Scenes() { return *_scenes; }
    InputRouter& Input() { return *_input; }
    KeyValueStore& Store() { return *_store; }
    AudioPool& Audio() { return *_audio; }
    Physics& GetPhysics() { return *_physics; }
    Renderer& GetRenderer() { return *_renderer; }
    const DrawList& LastDrawList() const;
    const DeviceInfo& Device() const { return _config.device; }
    const std::filesystem::path& DataFolder() const { return _config.dataFolder; }
    // What the shared generator was seeded with; a subsystem with a stream of
    // its own derives it from this, so a run still replays exactly.
    std::uint64_t Seed() const { return _config.seed; }

    // An orderly stop asked for by the game (the quit popup): the program's
    // loop sees it after the frame and ends as a closed window does.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // The session being recorded, if any: input, screen sizes and frame steps go to it.
    void SetRecorder(Recorder* recorder) { _recorder = recorder; }
    Recorder* ActiveRecorder() const { return _recorder; }

    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);

    // The current scene's top node (named after the scene) and the node that
    // holds what survives scene changes. Both are always active.
    Node& SceneRoot() { return *_sceneRoot; }
    Node& PersistentRoot() { return *_persistentRoot; }
    // Keeps a top-level scene object across scene changes.
    void DontDestroyOnLoad(Node* node);
    // A path from the top: the first name is a top-level object of the
    // current scene or of the persistent objects.
    Node* FindNode(std::string_view path) const;

    // Delivered to every live behaviour (window focus, app pause on phones).
    void NotifyFocus(bool hasFocus);
    bool HasFocus() const { return _hasFocus; }

    // Called by the scene manager: swaps in a new scene tree, destroying the old one.
    void ReplaceSceneRoot(std::unique_ptr<Node> root);

    // One object of type T for the life of this app, made on first use (from
    // the App when T takes one): how the game keeps its single instances
    // (catalogues, settings, the player's data) without global state, so a
    // test's fresh App gets fresh ones. Freed after the scene, in reverse order.
    template <class T>
    T& Extension();
    template <class T>
    bool HasExtension() const {
        return FindExtension(&EXTENSION_KEY<T>) != nullptr;
    }

    // Engine internals used by Node and Behaviour.
    void QueueStart(Behaviour* behaviour);
    void QueueDestroy(Node* node);
    // Every live behaviour in tree order, scene before persistent objects.
    void CollectLiveBehaviours(std::vector<Behaviour*>& out);
    // Something that decides whether a behaviour is live changed: a node
    // switched on or off, moved, destroyed, or a behaviour enabled or disabled.
    void NoteLiveChange() {
        ++_liveChanges;
        ++_treeChanges;
    }
    // Something else the frame's list of updating behaviours depends on
    // changed: a node or behaviour added, siblings reordered, a behaviour's
    // updates paused or resumed.
    void NoteTreeChange() { ++_treeChanges; }

private:
    template <class T>
    static constexpr char EXTENSION_KEY = 0;  // its address names T
    struct ExtensionBase {
        virtual ~ExtensionBase() = default;
    };
    template <class T>
    struct ExtensionHolder : ExtensionBase {
        template <class... Args>
        explicit ExtensionHolder(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    ExtensionBase* FindExtension(const void* key) const;

    // `updatingOnly`: only behaviours with an Update of their own, past
    // subtrees of none (what a frame visits).
    void CollectLive(Node& node, std::vector<Behaviour*>& out, bool updatingOnly);
    bool AnyNeedsFrames() const;
    void FlushDestroyed();
    void DestroyTree(Node& node);

    AppConfig _config;
    std::unique_ptr<ResourceError> _resourceFailure;
    int _screenWidth, _screenHeight;
    bool _hasFocus = true;
    bool _quitRequested = false;
    bool _frameRequested = false;
    bool _behavioursNeedFrames = true;  // as the last frame left them; unknown before one
    std::uint64_t _sceneWalks = 0;
    std::uint64_t _liveChanges = 0;  // see NoteLiveChange
    std::uint64_t _treeChanges = 0;  // see NoteTreeChange
    // What _treeChanges was when _frameBehaviours was collected; it starts unequal.
    std::uint64_t _collectedAtTree = ~std::uint64_t{0};
    Recorder* _recorder = nullptr;
    Clock _clock;
    Random _random;
    Scheduler _scheduler;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<ComponentRegistry> _registry;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<InputRouter> _input;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<AudioPool> _audio;
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Node> _sceneRoot;
    std::unique_ptr<Node> _persistentRoot;
    std::vector<Behaviour*> _pendingStart;
    std::vector<Node*> _pendingDestroy;
    std::vector<Node*> _destroyBatch;
    std::vector<Behaviour*> _focusBehaviours;
    // Collected again only when the tree changed: a steady frame walks no node for it.
    std::vector<Behaviour*> _frameBehaviours;
    std::vector<std::pair<const void*, std::unique_ptr<ExtensionBase>>> _extensions;
};

template <class T>
T& App::Extension() {
    if (auto* found = FindExtension(&EXTENSION_KEY<T>)) {
        return static_cast<ExtensionHolder<T>*>(found)->value;
    }
    std::unique_ptr<ExtensionHolder<T>> made;
    if constexpr (std::is_constructible_v<T, App&>) {
        made = std::make_unique<ExtensionHolder<T>>(*this);
    } else {
        made = std::make_unique<ExtensionHolder<T>>();
    }
    T& value = made->value;
    _extensions.emplace_back(&EXTENSION_KEY<T>, std::move(made));
    return value;
}

}  // namespace engine
