/*
 * Ties the loading and home screen classes to the names that prefab and scene data use, so
 * renaming a string here breaks the data that holds it.
 */
#include "game/shell/HomeComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/shell/HomeScene.h"
#include "game/shell/LoadingBar.h"
#include "game/shell/LoadingScene.h"
#include "game/shell/UIADBtn.h"

namespace Tessaroo {

void RegisterHomeComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<LoadingScene>("LoadingScene");
    registry.RegisterOnce<LoadingBar>("LoadingBar");
    registry.RegisterOnce<HomeScene>("HomeScene");
    registry.RegisterOnce<UIADBtn>("UIADBtn");
}

}  // namespace Tessaroo
