/*
 * Keeps the scene tree: parents own their children through unique_ptr, and children point back
 * with a plain pointer. Each change of structure or activity goes through a few methods that also
 * keep the updater counts of the nodes above right, tell the app, and wake or put to sleep the
 * behaviours below. World transforms and alpha are not stored but worked out by walking up the
 * parents. Destroying only marks and queues a node.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

Node::Node(App& app, std::string name) : _app(&app), _name(std::move(name)) {}

Node::~Node() = default;

Node* Node::AddChild(std::string name) {
    return AddChild(std::make_unique<Node>(*_app, std::move(name)));
}

// Takes ownership; the returned pointer is only a view of the child. The child must not be null.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // The child may arrive with a whole subtree, so its full count is added here and above.
    AddUpdaters(static_cast<int>(raw->_updatersBelow));
    _app->NoteTreeChange();
    // A tree built off-world wakes up only now, with its fields already wired.
    if (raw->ActiveInHierarchy()) raw->PropagateActivation(true);
    return raw;
}

std::unique_ptr<Node> Node::DetachFromParent() {
    // A top node has no parent holding its unique_ptr, so there is nothing to hand over.
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    // Moved out before the erase, which would otherwise destroy this very node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // Must run while _parent is still set, as the counts are taken off along that chain.
    _parent->AddUpdaters(-static_cast<int>(_updatersBelow));
    _parent = nullptr;
    _app->NoteLiveChange();
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldPosition) {
    // A node can't go under itself or its own descendant: that would make a ring which owns itself
    // and has no top.
    if (!parent || parent == _parent || IsAncestorOf(parent) || parent == this) return;
    // Both are read before detaching, since they depend on the old parent.
    const Mat4 world = LocalToWorld();
    const bool wasActive = ActiveInHierarchy();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;  // a top node belongs to the app, not to a parent
    _parent = parent;
    parent->_children.push_back(std::move(self));
    parent->AddUpdaters(static_cast<int>(_updatersBelow));
    if (keepWorldPosition) {
        // Only the position is kept in the world. Angles and scale stay local, so the node may
        // still turn or change size under the new parent.
        localPosition = parent->LocalToWorld().Inverse().TransformPoint(world.Translation());
    }
    const bool nowActive = ActiveInHierarchy();
    // Moving between two active parents calls no callbacks; only a real change of state does.
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    index = std::clamp(index, 0, last);
    const int from = SiblingIndex();
    if (from == index) return;
    auto moved = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // The index is the place after removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(moved));
    _app->NoteTreeChange();
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

// An empty path answers this node, and empty or "." parts are skipped, so "a//b" equals "a/b".
// With several children of one name the first is taken, with no return to try the others. Stepping
// above the top gives nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->_parent;
            continue;
        }
        const Node* next = nullptr;
        for (auto& child : at->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<Node*>(at);
}

// Looks at all direct children first, then goes through each child's subtree in turn. It is not
// level by level: a deep match under the first child wins over a shallower one under the second.
Node* Node::FindInChildren(std::string_view name) const {
    for (auto& child : _children)
        if (child->_name == name) return child.get();
    for (auto& child : _children)
        if (Node* found = child->FindInChildren(name)) return found;
    return nullptr;
}

std::string Node::Path() const {
    // Top nodes (the scene and the persistent holder) are containers, not part of paths.
    if (!_parent) return "";
    std::string above = _parent->Path();
    return above.empty() ? _name : above + "/" + _name;
}

// Strictly above: a node is not its own ancestor, and null gives false.
bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->_parent : nullptr; n; n = n->_parent)
        if (n == this) return true;
    return false;
}

bool Node::ActiveInHierarchy() const {
    const Node* n = this;
    // Stops at the top node, the one whose _worldRoot decides whether the tree is in the world.
    for (; n->_parent; n = n->_parent)
        if (!n->_activeSelf) return false;
    // Off-world trees (a prefab being built) are inactive until attached.
    return n->_worldRoot && n->_activeSelf;
}

bool Node::LiveInHierarchy() const {
    const Node* n = this;
    for (; n->_parent; n = n->_parent)
        if (!n->_activeSelf || n->_destroyMarked) return false;
    return n->_worldRoot && n->_activeSelf && !n->_destroyMarked;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Compared with the state afterwards: under an inactive parent the flag changes but no
    // behaviour is called.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    _app->NoteLiveChange();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

// Runs this node's behaviours before its children's. The state is checked again before each step,
// because a callback may switch the node and so start a nested run that has already handled the
// change.
void Node::PropagateActivation(bool becameActive) {
    // Indexes, not iterators: callbacks may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (ActiveInHierarchy() != becameActive) return;  // a callback switched us back
        Behaviour* b = _components[i].get();
        if (becameActive) {
            b->Activate();
        } else {
            b->Deactivate();
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (ActiveInHierarchy() != becameActive) return;
        // A child switched off by itself was not active before and is not now.
        if (_children[i]->_activeSelf) _children[i]->PropagateActivation(becameActive);
    }
}

Mat4 Node::LocalMatrix() const {
    // Most turned nodes keep their angles; the sines are the dear part.
    if (!(localEulerAngles == _turnedBy)) {
        // The cache starts with zero angles and an identity turn, which match, so a node that was
        // never turned computes no sines.
        _turn = Mat4::TRS({}, localEulerAngles, {1, 1, 1});
        _turnedBy = localEulerAngles;
    }
    Mat4 m = _turn;
    for (int row = 0; row < 3; ++row) {
        // Scales the axis columns, giving the same matrix as TRS with all three parts.
        m.m[row] *= localScale.x;
        m.m[4 + row] *= localScale.y;
        m.m[8 + row] *= localScale.z;
    }
    m.m[12] = localPosition.x;
    m.m[13] = localPosition.y;
    m.m[14] = localPosition.z;
    return m;
}

Mat4 Node::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    // Each parent goes on the left, so the point passes through the nearest parent first and the
    // top last.
    for (const Node* n = _parent; n; n = n->_parent) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::WorldPosition() const {
    // A node's own origin lands on localPosition, so its own angles and scale don't matter here.
    return _parent ? _parent->LocalToWorld().TransformPoint(localPosition) : localPosition;
}

void Node::SetWorldPosition(Vec3 world) {
    // Under a parent with a zero scale Inverse gives the identity, and the world position is then
    // stored as the local one.
    localPosition = _parent ? _parent->LocalToWorld().Inverse().TransformPoint(world) : world;
}

float Node::WorldAlpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->_parent) a *= n->alpha;
    return a;
}

void Node::AddUpdaters(int count) {
    if (count == 0) return;
    for (Node* n = this; n; n = n->_parent) {
        // Goes through int so that a negative count subtracts.
        n->_updatersBelow = static_cast<std::uint32_t>(static_cast<int>(n->_updatersBelow) + count);
    }
}

// The behaviour is attached, listed and counted before it is activated, so its callback already
// finds it on the node. In an inactive tree activation waits for PropagateActivation.
Behaviour* Node::AttachComponent(std::unique_ptr<Behaviour> component) {
    Behaviour* raw = component.get();
    raw->Attach(this);
    _components.push_back(std::move(component));
    if (raw->UpdatesEachFrame()) AddUpdaters(1);
    _app->NoteTreeChange();
    if (ActiveInHierarchy()) raw->Activate();
    return raw;
}

bool Node::CallOperation(std::string_view name) {
    bool found = false;
    // The call stands left of the ||, so later components are still called after one has answered.
    for (std::size_t i = 0; i < _components.size(); ++i)
        found = _components[i]->CallOperation(name) || found;
    return found;
}

void Node::Destroy() {
    // Inside a marked subtree the node goes with its ancestor; queueing it too
    // would leave a pointer to freed memory in the queue.
    if (IsDestroyed()) return;
    // The mark counts at once: LiveInHierarchy is false for the whole subtree while the node is
    // still in the tree.
    _destroyMarked = true;
    _app->NoteLiveChange();
    _app->QueueDestroy(this);
}

bool Node::IsDestroyed() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_destroyMarked) return true;
    return false;
}

}  // namespace engine
