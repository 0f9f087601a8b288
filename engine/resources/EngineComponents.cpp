#include "engine/resources/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/input/Button.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // One line per engine component, under the class name prefab data uses.
    registry.Register<Animator>("Animator");
    registry.Register<Button>("Button");
    registry.Register<Camera>("Camera");
    registry.Register<Image>("Image");
    registry.Register<RigidBody>("RigidBody");
    registry.Register<Text>("Text");
}

}  // namespace engine
