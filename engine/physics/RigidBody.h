#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Physics;

// A body the physics step moves: its node's position follows the velocity
// (in world space, through the parent's transform) and its Euler angles follow
// the angular velocity. Angles advance per axis, which is exact for a spin
// about one axis and close enough for a tumbling cell; they are added to the
// local angles, so a rotated parent turns the spin axes with it.
//
// Inertia is that of a solid unit cube of the body's mass, the same about
// every axis; torques are in newton metres and turn into angular velocity in
// radians per second, stored in degrees per second.
class RigidBody : public Behaviour {
public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;  // moved by game code only; forces are ignored
    float drag = 0;
    float angularDrag = 0.05f;
    Vec3 velocity;
    Vec3 angularVelocity;  // degrees per second

    ~RigidBody() override;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Also spins the body by the torque (point - centre) x force, the centre
    // being the node's world position.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Moment of inertia about any axis through the centre.
    float Inertia() const;

    void DescribeFields(FieldSet& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics;

    void Integrate(Vec3 gravity, float deltaTime);
    float Mass() const;

    Vec3 _acceleration;         // from forces, spent by the next step
    Vec3 _angularAcceleration;  // radians per second squared, likewise
    Physics* _physics = nullptr;
};

}  // namespace engine
