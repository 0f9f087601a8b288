#include "game/shell/ShellComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/shell/ButtonStateChange.h"
#include "game/shell/UIButtonSound.h"
#include "game/shell/UIButtonTransition.h"

namespace Tessaroo {

void RegisterShellComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<UIButtonSound>("UIButtonSound");
    registry.RegisterOnce<UIButtonTransition>("UIButtonTransition");
    registry.RegisterOnce<ButtonStateChange>("ButtonStateChange");
}

}  // namespace Tessaroo
