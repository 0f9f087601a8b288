#include "game/board/BoardComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/board/BlockBoard.h"
#include "game/board/DropHint.h"
#include "game/board/GridPool.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodGrid.h"

namespace Tessaroo {

namespace {
template <class T>
void RegisterOnce(engine::ComponentRegistry& registry, const char* name) {
    if (!registry.Has(name)) registry.Register<T>(name);
}
}  // namespace

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
    RegisterOnce<BlockBoard>(registry, "BlockBoard");
    RegisterOnce<DropHint>(registry, "DropHint");
    RegisterOnce<GridPool>(registry, "GridPool");
    RegisterOnce<WoodBlock>(registry, "WoodBlock");
    RegisterOnce<WoodGrid>(registry, "WoodGrid");
}

}  // namespace Tessaroo
