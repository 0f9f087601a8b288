#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/challenge/TrophyMonthData.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The months the trophy record lists: from the month before the player's
// first counted day (or before this month) up to this month, newest first.
class TrophyHistory {
public:
    using YearMonths = std::pair<int, std::vector<TrophyMonthData>>;

    // A first day whose year was stored with two digits ("3/7/21") is
    // written again with the full year (21 reads as 2021, 75 as 1975). Anything
    // else that does not read is left as it is. Answers the repaired text.
    static std::optional<std::string> RepairFirstDay(std::string_view stored);

    // Years newest first, each with its months newest first; crowns counted
    // from the stored records.
    static std::vector<YearMonths> Build(engine::App& app, int yearNow, int monthNow);

    // The message for c crowns of a month of D days.
    static std::string GetMonthInfo(int iCrownNum, int iDayNum);
};

}  // namespace Tessaroo
