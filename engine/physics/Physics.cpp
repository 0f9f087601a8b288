/*
 * Keeps the list of enabled bodies and advances them by one time step, leaving the motion itself
 * to RigidBody::Integrate.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"

namespace engine {

Physics::Physics(App& app) : _app(app) {}

void Physics::Step(float deltaTime) {
    if (deltaTime <= 0) return;
    for (RigidBody* body : _bodies) {
        if (!body->IsLive()) continue;
        if (body->isKinematic) {
            // Forces gathered before the body turned kinematic are dropped, or they would act when
            // it is released.
            body->_acceleration = {};
            body->_angularAcceleration = {};
            continue;
        }
        body->Integrate(_gravity, deltaTime);
    }
}

bool Physics::Moving() const {
    return std::any_of(_bodies.begin(), _bodies.end(), [](const RigidBody* body) {
        // A resting (kinematic) body is the common case; it skips the walk up the tree.
        return !body->isKinematic && body->IsLive();
    });
}

bool Physics::IsRegistered(const RigidBody* body) const {
    return std::find(_bodies.begin(), _bodies.end(), body) != _bodies.end();
}

void Physics::Register(RigidBody* body) {
    // A body listed twice would be integrated twice per step.
    if (!IsRegistered(body)) _bodies.push_back(body);
}

void Physics::Unregister(RigidBody* body) {
    std::erase(_bodies, body);
}

}  // namespace engine
