#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class App;
class Behaviour;
class Node;

// Queues what the backend (or a script) reports and delivers it at the start
// of the next frame. A press goes to the nearest node, from the topmost hit
// upwards, with a behaviour that wants the pointer; drags and the release go
// to that same node, and a click follows a release over it. A hit
// raycast target with no such handler swallows the press.
class InputRouter {
public:
    explicit InputRouter(App& app);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    void BackKey();
    void Focus(bool hasFocus);

    void Dispatch();
    // Input given since the last Dispatch, waiting for the next frame.
    bool HasQueued() const { return !_queue.empty(); }

    // The topmost raycast target under a screen point: cameras from the highest
    // depth down, nodes in reverse drawing order.
    Node* HitTest(Vec2 screen) const;
    // True during the frame a back key was delivered in.
    bool BackPressed() const { return _backPressed; }
    // Where the last delivered pointer event happened.
    Vec2 PointerPosition() const { return _lastPosition; }
    bool IsPointerDown() const;

private:
    enum class EventKind { Down, Move, Up, Back, Focus };
    struct Event {
        EventKind kind;
        int pointerId;
        Vec2 position;
        bool flag;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        Vec2 position;
        Vec2 pressPosition;
        Node* pressNode = nullptr;
        std::weak_ptr<void> pressLife;
        Node* handler = nullptr;
        std::weak_ptr<void> handlerLife;
    };
    using Handler = void (Behaviour::*)(const PointerEvent&);

    // Every input passes here, so a recorder sees what the frames will.
    void Queue(const Event& event);
    Pointer& PointerFor(int id);
    void Down(Pointer& pointer, Vec2 screen);
    void Move(Pointer& pointer, Vec2 screen);
    void Up(Pointer& pointer, Vec2 screen, bool allowClick);
    PointerEvent EventFor(const Pointer& pointer, Vec2 delta) const;
    // Runs the handler on every live behaviour of the node that wants the
    // pointer; false once the node is gone.
    bool Deliver(Node* node, const std::weak_ptr<void>& life, Handler handler,
                 const PointerEvent& event);
    static Node* HandlerFor(Node* hit);

    App& _app;
    std::vector<Event> _queue;
    std::vector<Event> _dispatching;
    std::vector<Pointer> _pointers;
    bool _backPressed = false;
    Vec2 _lastPosition;
};

}  // namespace engine
