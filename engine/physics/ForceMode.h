#pragma once

namespace engine {

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
    Force,           // applied over the next step, scaled by mass (or inertia)
    Acceleration,    // applied over the next step, ignoring mass
    Impulse,         // changes velocity at once, scaled by mass (or inertia)
    VelocityChange,  // changes velocity at once, ignoring mass
};

}  // namespace engine
