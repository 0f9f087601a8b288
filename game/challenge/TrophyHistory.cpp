/*
 * Builds the month list behind the trophy record and words the message for a month. Build has
 * RepairFirstDay widen a two-digit year in the player's stored first day, then walks back from the
 * current month to the month before that day, counting each month's crowns. UserData is written
 * only when a repair was made. GetMonthInfo stands apart and needs just the two counts.
 */
#include "game/challenge/TrophyHistory.h"

#include "engine/core/App.h"
#include "game/challenge/ChallengeDate.h"
#include "game/challenge/DaysTool.h"
#include "game/challenge/TrophyConfig.h"
#include "game/playerdata/DateText.h"
#include "game/playerdata/UserData.h"

namespace Tessaroo {

namespace {

// The two-digit window of the usual date readers: 00-29 this century, 30-99 the last.
constexpr int TWO_DIGIT_PIVOT = 30;
constexpr int FULL_YEAR = 1000;

}  // namespace

std::optional<std::string> TrophyHistory::RepairFirstDay(std::string_view stored) {
    const auto parts = DateText::Split(stored);
    if (!parts || (*parts)[2] > 999) return std::nullopt;
    const int shortYear = (*parts)[2];
    // Years 100 to 999 are neither short nor full, so they are left as stored.
    if (shortYear > 99) return std::nullopt;
    const int year = shortYear + (shortYear < TWO_DIGIT_PIVOT ? 2000 : 1900);
    // Reading the rebuilt text back lets ChallengeDate refuse it, and then no repair is answered.
    const auto date = ChallengeDate::Read(std::to_string((*parts)[0]) + "/" +
                                          std::to_string((*parts)[1]) + "/" + std::to_string(year));
    if (!date) return std::nullopt;
    return date->Write();
}

std::vector<TrophyHistory::YearMonths> TrophyHistory::Build(engine::App& app, int yearNow,
                                                            int monthNow) {
    UserData& data = app.Extension<UserData>();
    // The repair must be saved before the read below, which takes the text from UserData again.
    if (const auto repaired = RepairFirstDay(data.TrophyFirstDay())) {
        data.SetTrophyFirstDay(*repaired);
    }
    int firstYear = yearNow, firstMonth = monthNow;
    if (const auto first = ChallengeDate::Read(data.TrophyFirstDay())) {
        // A first day after today (a clock set back) starts at today's month;
        // a year that is still not a full one is no date.
        if (first->year >= FULL_YEAR &&
            first->year * 100 + first->month < yearNow * 100 + monthNow) {
            firstYear = first->year;
            firstMonth = first->month;
        }
    }
    // The list begins one month early: a first day in 1/2024 starts it at 12/2023.
    int startYear = firstMonth == 1 ? firstYear - 1 : firstYear;
    int startMonth = firstMonth == 1 ? 12 : firstMonth - 1;

    const TrophyConfig& trophies = TrophyConfig::Instance(app);
    std::vector<YearMonths> list;
    for (int year = yearNow; year >= startYear; --year) {
        YearMonths entry{year, {}};
        // With now 3/2025 and a start of 11/2024, 2025 gives months 3 to 1 and 2024 gives 12 and
        // 11.
        const int from = year == yearNow ? monthNow : 12;
        const int to = year == startYear ? startMonth : 1;
        for (int month = from; month >= to; --month) {
            TrophyMonthData item;
            item.iMonth = month;
            item.iDayNum = DaysTool::DaysFromMonth(year, month);
            item.iCrownNum = TrophyConfig::CrownNum(trophies.LoadMonth(year, month), item.iDayNum);
            entry.second.push_back(item);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

std::string TrophyHistory::GetMonthInfo(int iCrownNum, int iDayNum) {
    const std::string days = std::to_string(iDayNum);
    if (iCrownNum >= iDayNum) {
        return "You have won all " + days + " crowns and the Gold Trophy. Congratulations.";
    }
    // A full month has returned above, so at least one crown is missing here. The Gold defaults
    // stand once SILVER_CROWNS is reached; 28 of 31 then asks for 3 more.
    int more = iDayNum - iCrownNum;
    std::string trophy = "Gold";
    if (iCrownNum < TrophyConfig::BRONZE_CROWNS) {
        more = TrophyConfig::BRONZE_CROWNS - iCrownNum;
        trophy = "Bronze";
    } else if (iCrownNum < TrophyConfig::SILVER_CROWNS) {
        more = TrophyConfig::SILVER_CROWNS - iCrownNum;
        trophy = "Silver";
    }
    return "You have won " + std::to_string(iCrownNum) + " crowns (a total of " + days +
           " this month). Get " + std::to_string(more) + " more crowns to have a " + trophy +
           " Trophy.";
}

}  // namespace Tessaroo
