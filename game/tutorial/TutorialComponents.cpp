#include "game/tutorial/TutorialComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterTutorialComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
