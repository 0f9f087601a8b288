/*
 * Registers the shell's shared behaviours, among them the UI manager, the screen backdrop and the
 * plain base view. It has to run before a tree naming one of them is built, and the strings must
 * stay equal to the type names in the data.
 */
#include "game/shell/ShellComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/shell/BaseView.h"
#include "game/shell/ButtonStateChange.h"
#include "game/shell/ScreenBackdrop.h"
#include "game/shell/UIButtonSound.h"
#include "game/shell/UIButtonTransition.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

void RegisterShellComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<UIButtonSound>("UIButtonSound");
    registry.RegisterOnce<UIButtonTransition>("UIButtonTransition");
    registry.RegisterOnce<ButtonStateChange>("ButtonStateChange");
    registry.RegisterOnce<UIManager>("UIManager");
    registry.RegisterOnce<ScreenBackdrop>("ScreenBackdrop");
    registry.RegisterOnce<BaseView>("BaseView");
}

}  // namespace Tessaroo
