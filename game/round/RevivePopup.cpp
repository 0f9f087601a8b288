/*
 * Tells which mode the round is in, labels its analytics by that, and turns a rewarded video into
 * a watched or failed callback.
 */
#include "game/round/RevivePopup.h"

#include "engine/core/App.h"
#include "game/board/WoodConfig.h"
#include "game/services/AdsManager.h"

namespace Tessaroo {

bool RevivePopup::IsChallenge(engine::App& app) {
    return app.Extension<WoodConfig>().mGameType == WoodConfig::GameType::Challenge;
}

std::string RevivePopup::Label(engine::App& app) {
    return IsChallenge(app) ? CHALLENGE_LABEL : CLASSIC_LABEL;
}

void RevivePopup::ShowVideo(engine::App& app, std::weak_ptr<void> life,
                            std::function<void()> watched, std::function<void()> failed) {
    AdsManager& ads = app.Extension<AdsManager>();
    if (!ads.IsRewardVideoLoaded()) {
        failed();
        return;
    }
    // `life` is tested when the answer arrives, not when the video starts: the callbacks may point
    // into a popup destroyed in between.
    ads.ShowRewardVideo(
        [life, watched = std::move(watched)] {
            if (!life.expired()) watched();
        },
        [life, failed = std::move(failed)] {
            if (!life.expired()) failed();
        });
}

}  // namespace Tessaroo
