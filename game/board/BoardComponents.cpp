/*
 * Binds the board's behaviour types to the strings that data names them by; a string changed here
 * no longer matches prefabs and scenes that still use the old one.
 */
#include "game/board/BoardComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/board/BlockBoard.h"
#include "game/board/DropHint.h"
#include "game/board/GridPool.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodGrid.h"

namespace Tessaroo {

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<BlockBoard>("BlockBoard");
    registry.RegisterOnce<DropHint>("DropHint");
    registry.RegisterOnce<GridPool>("GridPool");
    registry.RegisterOnce<WoodBlock>("WoodBlock");
    registry.RegisterOnce<WoodGrid>("WoodGrid");
}

}  // namespace Tessaroo
