#include "game/shell/GameComponents.h"

#include "game/board/BoardComponents.h"
#include "game/round/RoundComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/shell/ShellComponents.h"

namespace Tessaroo {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // One call per folder whose behaviours prefab and scene data may name;
    // each folder keeps its own list beside its classes.
    RegisterBoardComponents(registry);
    RegisterRoundComponents(registry);
    RegisterServiceComponents(registry);
    RegisterShellComponents(registry);
}

}  // namespace Tessaroo
