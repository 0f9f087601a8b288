#include "game/round/RevivePopup.h"

#include "engine/core/App.h"
#include "game/board/WoodConfig.h"

namespace Tessaroo {

bool RevivePopup::IsChallenge(engine::App& app) {
    return app.Extension<WoodConfig>().mGameType == WoodConfig::GameType::Challenge;
}

std::string RevivePopup::Label(engine::App& app) {
    return IsChallenge(app) ? CHALLENGE_LABEL : CLASSIC_LABEL;
}

}  // namespace Tessaroo
