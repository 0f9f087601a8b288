/*
 * Turns a month's crowns into text and back, grades their number, and saves a win in two steps.
 * SaveChallengeData works out the month's new record and parks its key and text in WoodConfig;
 * WritePendingRecord, called afterwards, puts that pair into the store. Neither step refreshes
 * TrophyDataThisMonth, which CheckTrophyData loads.
 */
#include "game/challenge/TrophyConfig.h"

#include <charconv>

#include "engine/core/App.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/challenge/ChallengeDate.h"
#include "game/playerdata/UserData.h"

namespace Tessaroo {

namespace {

constexpr int MAX_DAY = 31;

// Digits only: from_chars would take a sign.
bool ReadNumber(std::string_view text, int& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Characters left after the number, as in "9x", or a value too big for int make the read fail.
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

TrophyConfig& TrophyConfig::Instance(engine::App& app) {
    return app.Extension<TrophyConfig>();
}

std::string TrophyConfig::GetTrophyKey(int iYear, int iMonth) {
    return "Trophy" + std::to_string(iYear) + "-" + std::to_string(iMonth);
}

TrophyDayMap TrophyConfig::GetMonthTrophy(std::string_view strData) {
    TrophyDayMap data;
    while (!strData.empty()) {
        const std::size_t comma = strData.find(',');
        const std::string_view piece = strData.substr(0, comma);
        // Cut off before the checks, so each continue below still moves on; without a comma the
        // rest is the last piece.
        strData.remove_prefix(comma == std::string_view::npos ? strData.size() : comma + 1);
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) continue;
        int day = 0, status = 0;
        if (!ReadNumber(piece.substr(0, dash), day) || !ReadNumber(piece.substr(dash + 1), status))
            continue;
        // Get answers 0 for a missing day, so "5-1,5-9" keeps status 1 for day 5.
        if (day < 1 || day > MAX_DAY || status <= 0 || data.Get(day) != 0) continue;
        data.Set(day, status);
    }
    return data;
}

std::string TrophyConfig::TransTrophyDataToStr(const TrophyDayMap& data) {
    std::string text;
    for (const auto& [day, status] : data) {
        // The last entry ends in a comma too; GetMonthTrophy stops there because no text is left
        // after it.
        text += std::to_string(day) + "-" + std::to_string(status) + ",";
    }
    return text;
}

int TrophyConfig::GetTrophyIndex(int iCrownNum, int iDayNum) {
    // Tested first, because a full month also passes the lower limits: of 30 days, 30 crowns give
    // 3 and 29 give 2.
    if (iCrownNum >= iDayNum) return 3;
    if (iCrownNum >= SILVER_CROWNS) return 2;
    if (iCrownNum >= BRONZE_CROWNS) return 1;
    return 0;
}

int TrophyConfig::CrownNum(const TrophyDayMap& data, int iDayNum) {
    int crowns = 0;
    for (const auto& entry : data) crowns += entry.first <= iDayNum ? 1 : 0;
    return crowns;
}

TrophyDayMap TrophyConfig::LoadMonth(int iYear, int iMonth) const {
    const std::string key = GetTrophyKey(iYear, iMonth);
    const engine::KeyValueStore& store = _app.Store();
    return store.HasKey(key) ? GetMonthTrophy(store.GetString(key)) : TrophyDayMap{};
}

void TrophyConfig::CheckTrophyData() {
    auto date = ChallengeDate::Read(_app.Extension<UserData>().LastDate());
    if (!date) {
        const engine::DateTime now = _app.GetClock().Now();
        date = ChallengeDate{now.year, now.month, now.day};
    }
    TrophyDataThisMonth = LoadMonth(date->year, date->month);
}

bool TrophyConfig::SaveChallengeData() {
    WoodConfig& config = _app.Extension<WoodConfig>();
    const auto played = ChallengeDate::Read(config.Challenge_Date);
    if (!played) return false;
    // The pending text replaces the month's whole record, so the earlier days must be loaded
    // first: "5-1," plus a late win for day 12 becomes "5-1,12-9,".
    TrophyDayMap data = LoadMonth(played->year, played->month);
    if (data.Get(played->day) != 0) return false;

    const engine::DateTime now = _app.GetClock().Now();
    const bool onTheDay = *played == ChallengeDate{now.year, now.month, now.day};
    data.Set(played->day, onTheDay ? CROWN_ON_THE_DAY : CROWN_LATER);
    config.Challenge_Need_Save_Key = GetTrophyKey(played->year, played->month);
    config.Challenge_Need_Save_Value = TransTrophyDataToStr(data);
    return true;
}

bool TrophyConfig::WritePendingRecord() {
    const WoodConfig& config = _app.Extension<WoodConfig>();
    if (config.Challenge_Need_Save_Key.empty()) return false;
    _app.Store().SetString(config.Challenge_Need_Save_Key, config.Challenge_Need_Save_Value);
    // Must follow SetString, so that the commit includes the new record.
    _app.Extension<UserData>().SaveData();
    return true;
}

}  // namespace Tessaroo
