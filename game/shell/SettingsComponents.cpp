/*
 * Puts the settings popup and its companion popups and widgets into the component registry, so
 * that node trees naming them can be built. Each string has to match the type name used in the
 * data: a class may be renamed in code alone, but its string may not.
 */
#include "game/shell/SettingsComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/shell/FeedbackBar.h"
#include "game/shell/FeedbackView.h"
#include "game/shell/QuitView.h"
#include "game/shell/RateBar.h"
#include "game/shell/RateView.h"
#include "game/shell/SettingsView.h"
#include "game/shell/SpriteSwitcher.h"
#include "game/shell/ThxView.h"

namespace Tessaroo {

void RegisterSettingsComponents(engine::ComponentRegistry& registry) {
    registry.RegisterOnce<SettingsView>("SettingsView");
    registry.RegisterOnce<RateView>("RateView");
    registry.RegisterOnce<RateBar>("RateBar");
    registry.RegisterOnce<FeedbackView>("FeedbackView");
    registry.RegisterOnce<FeedbackBar>("FeedbackBar");
    registry.RegisterOnce<ThxView>("ThxView");
    registry.RegisterOnce<QuitView>("QuitView");
    registry.RegisterOnce<SpriteSwitcher>("SpriteSwitcher");
}

}  // namespace Tessaroo
