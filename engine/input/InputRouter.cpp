/*
 * Collects pointer, back key and focus events in a queue and turns them into handler calls when
 * Dispatch runs. Each pointer id has an entry that remembers the node hit by the press and the
 * handler found above it, so that drags and the release reach that handler wherever the pointer
 * goes. Nodes are held as raw pointers paired with life tokens, because a handler may destroy
 * nodes between two events or between two calls of one event.
 */
#include "engine/input/InputRouter.h"

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TopmostFirst.h"
#include "engine/replay/Recorder.h"

namespace engine {

namespace {
// Capacity set aside up front to spare allocations during play; neither number is a limit, as the
// vectors still grow past it.
constexpr std::size_t RESERVED_EVENTS = 64;
constexpr std::size_t RESERVED_POINTERS = 10;
}  // namespace

InputRouter::InputRouter(App& app) : _app(app) {
    _queue.reserve(RESERVED_EVENTS);
    _dispatching.reserve(RESERVED_EVENTS);
    _pointers.reserve(RESERVED_POINTERS);
}

void InputRouter::PointerDown(int id, Vec2 screen) {
    Queue({EventKind::Down, id, screen, false});
}

void InputRouter::PointerMove(int id, Vec2 screen) {
    Queue({EventKind::Move, id, screen, false});
}

void InputRouter::PointerUp(int id, Vec2 screen) {
    Queue({EventKind::Up, id, screen, false});
}

void InputRouter::BackKey() {
    Queue({EventKind::Back, 0, {}, false});
}

void InputRouter::Focus(bool hasFocus) {
    Queue({EventKind::Focus, 0, {}, hasFocus});
}

// The event is queued before the recorder is asked for, so input counts the same with or without
// one.
void InputRouter::Queue(const Event& event) {
    _queue.push_back(event);
    Recorder* recorder = _app.ActiveRecorder();
    if (!recorder) return;
    using Kind = RecordedInput::Kind;
    RecordedInput input;
    input.kind = event.kind == EventKind::Down   ? Kind::Down
                 : event.kind == EventKind::Move ? Kind::Move
                 : event.kind == EventKind::Up   ? Kind::Up
                 : event.kind == EventKind::Back ? Kind::Back
                                                 : Kind::Focus;
    input.pointer = event.pointerId;
    input.x = event.position.x;
    input.y = event.position.y;
    input.focus = event.flag;
    recorder->OnInput(input);
}

void InputRouter::Dispatch() {
    // Cleared here and set again by a queued back event, so the flag lasts from one Dispatch to
    // the next.
    _backPressed = false;
    // What handlers queue now waits for the next frame.
    _dispatching.swap(_queue);
    for (const Event& e : _dispatching) {
        switch (e.kind) {
            case EventKind::Down:
                Down(PointerFor(e.pointerId), e.position);
                break;
            case EventKind::Move:
                Move(PointerFor(e.pointerId), e.position);
                break;
            case EventKind::Up:
                Up(PointerFor(e.pointerId), e.position, true);
                break;
            case EventKind::Back:
                _backPressed = true;
                break;
            case EventKind::Focus:
                _app.NotifyFocus(e.flag);
                break;
        }
    }
    // Must be empty before the next swap, or these events would return as new input; clearing
    // keeps the capacity for reuse.
    _dispatching.clear();
}

bool InputRouter::IsPointerDown() const {
    for (const Pointer& p : _pointers)
        if (p.down) return true;
    return false;
}

Node* InputRouter::HitTest(Vec2 screen) const {
    const auto& cameras = _app.GetRenderer().Cameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& camera = **it;
        if (!camera.IsLive() || !camera.PixelRect().Contains(screen)) continue;
        const Affine2 worldToScreen = camera.WorldToScreen();
        Node* hit = FindTopmost(_app, camera, [&](Node& node, const Mat4& world) {
            if (!node.raycastTarget) return false;
            // The screen point is taken back into the node's unit square, which handles rotation
            // and scale alike. A node scaled to zero has no inverse and cannot be hit.
            const auto toUnit = Renderer::UnitToScreen(node, world, worldToScreen).Inverse();
            if (!toUnit) return false;
            const Vec2 u = toUnit->Apply(screen);
            // The upper edges are excluded, so neighbours sharing an edge don't both claim it: for
            // an unrotated node from x = 200 to 300, 250 gives 0.5 and hits, while 300 gives 1 and
            // misses.
            return u.x >= 0 && u.x < 1 && u.y >= 0 && u.y < 1;
        });
        if (hit) return hit;
    }
    return nullptr;
}

InputRouter::Pointer& InputRouter::PointerFor(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return p;
    // Adding an entry may move the others, so a reference from here holds only until another new
    // id arrives.
    _pointers.push_back({});
    _pointers.back().id = id;
    return _pointers.back();
}

void InputRouter::Down(Pointer& pointer, Vec2 screen) {
    // A second press without a release: the release was lost, end that press without a click.
    if (pointer.down) Up(pointer, pointer.position, false);
    pointer.down = true;
    pointer.position = pointer.pressPosition = _lastPosition = screen;
    Node* hit = HitTest(screen);
    pointer.pressNode = hit;
    pointer.pressLife = hit ? hit->LifeToken() : std::weak_ptr<void>{};
    // With no handler the pointer still counts as down, but its drags and release are delivered to
    // nobody.
    Node* handler = HandlerFor(hit);
    pointer.handler = handler;
    pointer.handlerLife = handler ? handler->LifeToken() : std::weak_ptr<void>{};
    if (handler) {
        Deliver(handler, pointer.handlerLife, &Behaviour::OnPointerDown, EventFor(pointer, {}));
    }
}

void InputRouter::Move(Pointer& pointer, Vec2 screen) {
    const Vec2 delta = screen - pointer.position;
    // The position is kept up to date without a press too, so the next delta covers just the last
    // stretch: from x = 100 to 112 it is 12.
    pointer.position = _lastPosition = screen;
    if (!pointer.down || !pointer.handler) return;
    Deliver(pointer.handler, pointer.handlerLife, &Behaviour::OnDrag, EventFor(pointer, delta));
}

void InputRouter::Up(Pointer& pointer, Vec2 screen, bool allowClick) {
    const Vec2 delta = screen - pointer.position;
    pointer.position = _lastPosition = screen;
    if (!pointer.down) return;
    // Built before the press is cleared below, since EventFor reads the press node from the
    // pointer.
    const PointerEvent event = EventFor(pointer, delta);
    Node* handler = pointer.handler;
    // Handler and token are copied because the pointer is reset before delivery; a handler that
    // asks IsPointerDown then finds this pointer already released.
    const std::weak_ptr<void> life = pointer.handlerLife;
    // The click target is what lies under the release before the handler reacts to it.
    const bool overHandler = allowClick && handler && HandlerFor(HitTest(screen)) == handler;
    pointer.down = false;
    pointer.handler = nullptr;
    pointer.handlerLife.reset();
    pointer.pressNode = nullptr;
    pointer.pressLife.reset();
    if (!handler) return;
    // The click comes after the release, and is dropped when a release handler destroyed the node.
    if (Deliver(handler, life, &Behaviour::OnPointerUp, event) && overHandler) {
        Deliver(handler, life, &Behaviour::OnPointerClick, event);
    }
}

PointerEvent InputRouter::EventFor(const Pointer& pointer, Vec2 delta) const {
    const bool pressAlive =
        pointer.pressNode && !pointer.pressLife.expired() && !pointer.pressNode->IsDestroyed();
    return {pointer.id, pointer.position, delta, pointer.pressPosition,
            pressAlive ? pointer.pressNode : nullptr};
}

bool InputRouter::Deliver(Node* node, const std::weak_ptr<void>& life, Handler handler,
                          const PointerEvent& event) {
    // Checked before every call: a handler may destroy its own node, or change the scene.
    for (std::size_t i = 0;; ++i) {
        if (life.expired() || node->IsDestroyed()) return false;
        // Components are fetched again and indexed on each pass, since a handler may add or remove
        // some and leave an iterator dangling.
        const auto& components = node->Components();
        if (i >= components.size()) return true;
        Behaviour* b = components[i].get();
        if (b->WantsPointer() && b->IsLive()) (b->*handler)(event);
    }
}

Node* InputRouter::HandlerFor(Node* hit) {
    // A press on a label inside a button climbs to the button. Up uses the same walk, so releasing
    // over another child of that button still clicks.
    for (Node* n = hit; n; n = n->Parent()) {
        for (const auto& b : n->Components())
            if (b->WantsPointer() && b->IsLive()) return n;
    }
    return nullptr;
}

}  // namespace engine
