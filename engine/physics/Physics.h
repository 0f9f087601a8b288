#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class App;
class RigidBody;

// Moves the enabled rigid bodies once a frame. Bodies fall and spin freely:
// there are no collisions.
class Physics {
public:
    static constexpr Vec3 DEFAULT_GRAVITY{0, -9.81f, 0};

    explicit Physics(App& app);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Semi-implicit Euler over every registered body that is not kinematic.
    void Step(float deltaTime);

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity) { _gravity = gravity; }

    std::size_t BodyCount() const { return _bodies.size(); }
    // A live body that is not kinematic moves every frame.
    bool Moving() const;
    bool IsRegistered(const RigidBody* body) const;

private:
    friend class RigidBody;

    void Register(RigidBody* body);
    void Unregister(RigidBody* body);

    [[maybe_unused]] App& _app;
    Vec3 _gravity = DEFAULT_GRAVITY;
    std::vector<RigidBody*> _bodies;  // in registration order, so a run replays exactly
};

}  // namespace engine
