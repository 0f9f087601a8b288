#include "game/shell/ShellComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/shell/ButtonStateChange.h"
#include "game/shell/UIButtonSound.h"
#include "game/shell/UIButtonTransition.h"

namespace Tessaroo {

namespace {
template <class T>
void RegisterOnce(engine::ComponentRegistry& registry, const char* name) {
    if (!registry.Has(name)) registry.Register<T>(name);
}
}  // namespace

void RegisterShellComponents(engine::ComponentRegistry& registry) {
    RegisterOnce<UIButtonSound>(registry, "UIButtonSound");
    RegisterOnce<UIButtonTransition>(registry, "UIButtonTransition");
    RegisterOnce<ButtonStateChange>(registry, "ButtonStateChange");
}

}  // namespace Tessaroo
