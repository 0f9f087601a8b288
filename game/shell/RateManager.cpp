/*
 * Decides when to prompt for a rating and records the outcome in UserData. NeedShowRate changes no
 * counter, so a prompt counts towards the day's limit only through UpdateAutoCount.
 */
#include "game/shell/RateManager.h"

#include <string>

#include "engine/core/App.h"
#include "game/board/Globals.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/DailyReset.h"
#include "game/playerdata/UserData.h"
#include "game/shell/StorePage.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

bool RateManager::CheckNewDay() {
    return DailyReset(_app.Extension<UserData>(), _app.GetClock()).CheckNewDay();
}

bool RateManager::NeedShowRate(bool newRecord) {
    const UserData& data = _app.Extension<UserData>();
    // Tested before newRecord, so even a record cannot prompt a player who has rated or used up
    // the day's prompts.
    if (data.HasRate() || data.TodayAutoCount() >= Globals::AUTO_RATE_DAY_COUNT) return false;
    WoodUitl::LogError(_app,
                       "NeedShowRate TodayPlayCount:" + std::to_string(data.TodayPlayCount()) +
                           " RoundClassic:" + std::to_string(data.RoundClassic()));
    if (newRecord) return true;
    const int played = data.TodayPlayCount();
    // Zero divides evenly by any round count, so without the first test a day with no rounds would
    // qualify.
    return played > 0 && played % Globals::AUTO_RATE_DAY_ROUND == 0;
}

void RateManager::UpdateAutoCount() {
    UserData& data = _app.Extension<UserData>();
    if (data.HasRate()) return;
    data.SetTodayAutoCount(data.TodayAutoCount() + 1);
}

void RateManager::ConfirmRate() {
    _app.Extension<UserData>().SetHasRate(true);
    StorePage::Open(_app);
}

}  // namespace Tessaroo
