#pragma once

#include <array>
#include <string_view>

namespace Tessaroo {

// Calendar arithmetic shared by the calendar and the trophy record.
class DaysTool {
public:
    static constexpr std::array<std::string_view, 12> StrMonth = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};

    // Days of that month in the Gregorian calendar, 28 to 31.
    static int DaysFromMonth(int _year, int _month);
    // Weekday of the month's first day, 0 for Sunday to 6 for Saturday.
    static int WeekFromDay(int _year, int _month);
    // The month's name; empty outside 1 to 12.
    static std::string_view MonthName(int month);
};

}  // namespace Tessaroo
