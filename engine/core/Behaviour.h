#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class App;
class Node;
class FieldSet;
struct PointerEvent;

// A component attached to a node. The engine calls, in this order over a
// behaviour's life: Awake (the first time its node is active in the
// hierarchy), OnEnable, Start (before its first Update), Update every frame,
// OnDisable (when it or its node stops being active), OnDestroy (at the end of
// the frame its node was destroyed in, only if Awake ran).
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    Node* GetNode() const { return _node; }
    App& GetApp() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on a node active in the hierarchy, not destroyed.
    bool IsLive() const;

    // Named operations: what animation events, buttons and delayed calls
    // call by name, the way a designer wires them in data.
    void Bind(std::string name, std::function<void()> operation);
    bool HasOperation(std::string_view name) const;
    bool CallOperation(std::string_view name);

    // Delayed calls, cancellable by name or all at once; they survive
    // deactivation and die with the behaviour.
    void Invoke(std::string_view operation, double seconds);
    void Invoke(std::string_view name, double seconds, std::function<void()> call);
    void InvokeRepeating(std::string_view operation, double seconds, double interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Per-frame tasks: the step runs once a frame, after Update, until it
    // returns false. Tasks stop when the behaviour is disabled or destroyed.
    // A task that only waits may say how long it has nothing to do (see
    // Scheduler::AddTask), so the window can sleep meanwhile.
    int StartTask(std::function<bool(float deltaTime)> step,
                  std::function<double()> quietFor = nullptr);
    void StopTask(int taskId);
    void StopAllTasks();

    // Whether Update has work on the coming frames (an animation playing, a
    // countdown running). Update runs on every frame there is, but the window
    // sleeps while no live behaviour, tween, task or delayed call has any: a
    // behaviour whose Update only reacts to input or to what others change
    // needs none. One whose work starts outside its Update calls
    // App::RequestFrame so the next frame comes.
    // Only behaviours with an Update of their own are asked (see UpdatesEachFrame).
    virtual bool NeedsFrames() const { return false; }

    // Pointer handlers run only on behaviours that want them.
    virtual bool WantsPointer() const { return false; }

    // Fields set from prefab data; wired fields name node paths there.
    virtual void DescribeFields(FieldSet&) {}
    // False once the default, empty Update has run (a picture, a body, a
    // label), or while the behaviour paused its updates: the frame does not
    // visit it, nor a subtree holding only such. A behaviour that overrides
    // NeedsFrames overrides Update too, and never calls Behaviour::Update
    // from its own.
    bool UpdatesEachFrame() const { return _updates; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime);
    // An Update with nothing to do until something outside it changes (an
    // animator with no clip playing) pauses; that change resumes it. A
    // paused behaviour needs no frames.
    void PauseUpdates();
    void ResumeUpdates();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

private:
    friend class Node;
    friend class App;
    friend class InputRouter;

    void Attach(Node* node) { _node = node; }
    void Activate();
    void Deactivate();
    void RunStart();
    void RunDestroy();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _updates = true;  // until the default Update runs
    std::vector<std::pair<std::string, std::function<void()>>> _operations;
};

}  // namespace engine
