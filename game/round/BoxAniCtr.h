#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace Tessaroo {

// Plays the little box's one animation when the scene asks.
class BoxAniCtr : public engine::Behaviour {
public:
    static constexpr const char* STATE = "Take 001";

    engine::Animator* animator = nullptr;  // scene wiring

    BoxAniCtr();

    void Play();

    void DescribeFields(engine::FieldSet& fields) override;
};

}  // namespace Tessaroo
