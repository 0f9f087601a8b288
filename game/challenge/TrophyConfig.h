#pragma once

#include <string>
#include <string_view>

#include "game/challenge/TrophyDayMap.h"

namespace engine {
class App;
}  // namespace engine

namespace Tessaroo {

// The challenge's month records: "Trophy<year>-<month>" holds the month's
// crowned days as "day-status," entries ("5-1,12-9,"), and the month's crown
// count decides its trophy. One per App.
class TrophyConfig {
public:
    static constexpr int CROWN_ON_THE_DAY = 1;  // won on that very day
    static constexpr int CROWN_LATER = 9;       // won on a later day
    static constexpr int BRONZE_CROWNS = 10;
    static constexpr int SILVER_CROWNS = 20;

    explicit TrophyConfig(engine::App& app) : _app(app) {}
    static TrophyConfig& Instance(engine::App& app);

    static std::string GetTrophyKey(int iYear, int iMonth);
    // Entries that do not read as a day 1 to 31, "-" and a status above 0 are
    // skipped, and a day listed twice keeps its first status: a damaged record
    // shows what it still says instead of failing. Reading never writes.
    static TrophyDayMap GetMonthTrophy(std::string_view strData);
    static std::string TransTrophyDataToStr(const TrophyDayMap& data);
    // 3 gold (every day), 2 silver (20), 1 bronze (10), 0 none.
    static int GetTrophyIndex(int iCrownNum, int iDayNum);
    // Crowns of a month of that many days: days past its end do not count.
    static int CrownNum(const TrophyDayMap& data, int iDayNum);

    // The stored record of a month; empty when there is none.
    TrophyDayMap LoadMonth(int iYear, int iMonth) const;
    // TrophyDataThisMonth = the record of LastDate's month (today's without one).
    void CheckTrophyData();

    // A won challenge for the day in Challenge_Date: when that day had no crown
    // yet, its new record (status 1 when it is today, 9 when earlier) becomes
    // the pending pair and the answer is true. A crowned day, or a day that
    // cannot be read, changes nothing and answers false.
    bool SaveChallengeData();
    // Writes the pending pair to the store and commits it. False when nothing
    // is pending.
    bool WritePendingRecord();

    TrophyDayMap TrophyDataThisMonth;

private:
    engine::App& _app;
};

}  // namespace Tessaroo
