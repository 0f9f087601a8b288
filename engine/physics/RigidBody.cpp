/*
 * Gathers forces and torques on a body and turns them into motion of its node. The continuous
 * modes add to accumulators that Integrate uses up in the next step, while the impulse modes
 * change velocity at once. Angular velocity is in degrees per second, but torque works in radians,
 * so each path converts exactly once.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/resources/FieldSet.h"

namespace engine {

namespace {
constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;
// Keeps a zero mass from data finite rather than exploding.
constexpr float MIN_MASS = 1e-4f;
}  // namespace

RigidBody::~RigidBody() {
    // Physics holds raw pointers, so a body that is still registered must leave the list before
    // its memory goes.
    if (_physics) _physics->Unregister(this);
}

float RigidBody::Mass() const {
    return std::max(mass, MIN_MASS);
}

// A solid cube of side 1: m (1 + 1) / 12 about each axis.
float RigidBody::Inertia() const {
    return Mass() / 6.0f;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Calls add up until the next step: two forces of 6 on a mass of 3 give an
            // acceleration of 4.
            _acceleration = _acceleration + force * (1.0f / Mass());
            break;
        case ForceMode::Acceleration:
            _acceleration = _acceleration + force;
            break;
        case ForceMode::Impulse:
            velocity = velocity + force * (1.0f / Mass());
            break;
        case ForceMode::VelocityChange:
            velocity = velocity + force;
            break;
    }
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Kept in radians, as Integrate converts it; the two modes below write degrees
            // directly.
            _angularAcceleration = _angularAcceleration + torque * (1.0f / Inertia());
            break;
        case ForceMode::Acceleration:
            _angularAcceleration = _angularAcceleration + torque;
            break;
        case ForceMode::Impulse:
            angularVelocity = angularVelocity + torque * (RAD_TO_DEG / Inertia());
            break;
        case ForceMode::VelocityChange:
            angularVelocity = angularVelocity + torque * RAD_TO_DEG;
            break;
    }
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (isKinematic || !GetNode()) return;
    const Vec3 arm = worldPoint - GetNode()->WorldPosition();
    AddForce(force, mode);
    // The offset from the node's position sets the spin: an arm of (2, 0, 0) and a force of (0, 3,
    // 0) give a torque of (0, 0, 6).
    AddTorque(Vec3::Cross(arm, force), mode);
}

void RigidBody::Integrate(Vec3 gravity, float dt) {
    Node& node = *GetNode();
    Vec3 acceleration = _acceleration;
    if (useGravity) acceleration = acceleration + gravity;
    // Velocity changes before position, so the move below already uses the new value.
    velocity = velocity + acceleration * dt;
    // Dividing keeps the factor between 0 and 1 however large the step: drag 30 at 0.1 s gives
    // 0.25, where 1 - drag * dt would give -2 and reverse the motion.
    if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
    // Move by a world displacement: no round trip through absolute positions,
    // so a body at rest stays exactly where it is.
    const Vec3 step = velocity * dt;
    // The step is turned into the parent's space: under a parent scaled by 2, a world step of 1
    // adds 0.5.
    node.localPosition =
        node.localPosition +
        (node.Parent() ? node.Parent()->LocalToWorld().Inverse().TransformVector(step) : step);

    angularVelocity = angularVelocity + _angularAcceleration * (RAD_TO_DEG * dt);
    if (angularDrag > 0) angularVelocity = angularVelocity * (1.0f / (1.0f + angularDrag * dt));
    node.localEulerAngles = node.localEulerAngles + angularVelocity * dt;

    // A continuous force lasts one step, so callers must add it again each frame.
    _acceleration = {};
    _angularAcceleration = {};
}

void RigidBody::DescribeFields(FieldSet& fields) {
    fields.Field("mass", mass);
    fields.Field("useGravity", useGravity);
    fields.Field("isKinematic", isKinematic);
    fields.Field("drag", drag);
    fields.Field("angularDrag", angularDrag);
}

void RigidBody::OnEnable() {
    _physics = &GetApp().GetPhysics();
    _physics->Register(this);
}

void RigidBody::OnDisable() {
    if (_physics) _physics->Unregister(this);
    // With null here, a later OnDestroy or the destructor has nothing left to unregister.
    _physics = nullptr;
}

void RigidBody::OnDestroy() {
    OnDisable();
}

}  // namespace engine
