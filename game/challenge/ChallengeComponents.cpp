/*
 * Connects the challenge screens to the rest of the game. One function registers the view
 * components by name, the other fills callback slots on the home and round links, so those callers
 * can open the calendar or trophy views without including them.
 */
#include "game/challenge/ChallengeComponents.h"

#include "engine/core/App.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/challenge/DateView.h"
#include "game/challenge/TrophyChange.h"
#include "game/challenge/TrophyCompleteView.h"
#include "game/challenge/TrophyConfig.h"
#include "game/challenge/TrophyRecordView.h"
#include "game/round/RoundLinks.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

void RegisterChallengeComponents(engine::ComponentRegistry& registry) {
    // The names are the registry's keys, so they must stay equal to those used in the view
    // templates.
    registry.RegisterOnce<DateView>("DateView");
    registry.RegisterOnce<TrophyRecordView>("TrophyRecordView");
    registry.RegisterOnce<TrophyCompleteView>("TrophyCompleteView");
    registry.RegisterOnce<TrophyChange>("TrophyChange");
}

void LinkChallenge(engine::App& app) {
    // The stored callbacks hold the app by reference, so it has to outlive them. Without a UI
    // manager the call does nothing.
    app.Extension<HomeLinks>().showDateView = [&app] {
        if (UIManager* manager = UIManager::Instance(app)) {
            manager->ShowView<DateView>(
                UIType::DateView, [](DateView& view) { view.Open(false, nullptr); }, false);
        }
    };
    app.Extension<RoundLinks>().showDateCrownAni = [&app](engine::Node* crown) {
        if (UIManager* manager = UIManager::Instance(app)) {
            // The crown pointer is copied into the callback, and Open(true, ...) starts the
            // collection animation instead of plain browsing.
            manager->ShowView<DateView>(
                UIType::DateView, [crown](DateView& view) { view.Open(true, crown); }, false);
        }
    };
    app.Extension<RoundLinks>().showTrophyCompleteView = [&app] {
        if (UIManager* manager = UIManager::Instance(app)) {
            manager->ShowView<TrophyCompleteView>(
                UIType::TrophyCompleteView, [](TrophyCompleteView& view) { view.Open(); }, false);
        }
    };
    app.Extension<RoundLinks>().checkTrophyData = [&app] {
        TrophyConfig::Instance(app).CheckTrophyData();
    };
}

}  // namespace Tessaroo
