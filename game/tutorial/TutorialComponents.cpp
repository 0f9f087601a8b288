/*
 * Registers the two tutorial components by name; scene data that names them depends on these exact
 * strings.
 */
#include "game/tutorial/TutorialComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/tutorial/GuideManager.h"
#include "game/tutorial/GuideMask.h"

namespace Tessaroo {

void RegisterTutorialComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<GuideManager>("GuideManager");
    registry.RegisterOnce<GuideMask>("GuideMask");
}

}  // namespace Tessaroo
