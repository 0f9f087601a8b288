#include "game/shell/SettingsComponents.h"

#include "engine/resources/ComponentRegistry.h"

namespace Tessaroo {

void RegisterSettingsComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace Tessaroo
