#include "game/services/GameServicesLinks.h"

#include "engine/core/App.h"
#include "game/services/GPGameService.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/LeaderboardHook.h"
#include "game/shell/StartupLinks.h"

namespace Tessaroo {

namespace {

constexpr int FROM_HOME = 0;

void Show(engine::App& app, int from) {
    GPGameService& service = app.Extension<GPGameService>();
    service.ShowLeaderboard(service.LeaderboardId(), from);
}

}  // namespace

void LinkGameServices(engine::App& app) {
    app.Extension<StartupLinks>().initGameService = [](engine::App& started) {
        started.Extension<GPGameService>().InitGameService();
    };
    app.Extension<HomeLinks>().showLeaderboard = [&app] { Show(app, FROM_HOME); };
    app.Extension<LeaderboardHook>().show = [&app](int from) { Show(app, from); };
}

}  // namespace Tessaroo
