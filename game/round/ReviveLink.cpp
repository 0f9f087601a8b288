/*
 * Finds the running round for popups and switches scenes for them, through the installed loader if
 * there is one.
 */
#include "game/round/ReviveLink.h"

#include <string>

#include "engine/core/App.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

IReviveRound* ReviveLink::Round(engine::App& app) {
    // Asked first, so an app without the link answers null before Extension is reached.
    if (!app.HasExtension<ReviveLink>()) return nullptr;
    return app.Extension<ReviveLink>().round;
}

void ReviveLink::LoadLevel(engine::App& app, std::string_view level) {
    auto& link = app.Extension<ReviveLink>();
    if (link.loadLevel) {
        link.loadLevel(level);
        return;
    }
    UIManager::ClearCurrent(app);
    app.Scenes().LoadScene(std::string(level));
}

}  // namespace Tessaroo
