/*
 * Answers month length and first weekday through the engine's DateTime, and month names from a
 * fixed table.
 */
#include "game/challenge/DaysTool.h"

#include "engine/core/Clock.h"

namespace Tessaroo {

int DaysTool::DaysFromMonth(int _year, int _month) {
    return engine::DateTime::DaysInMonth(_year, _month);
}

int DaysTool::WeekFromDay(int _year, int _month) {
    return engine::DateTime{_year, _month, 1}.DayOfWeek();
}

std::string_view DaysTool::MonthName(int month) {
    if (month < 1 || month > 12) return {};
    // Months count from 1 and the table from 0, so 12 reads slot 11.
    return StrMonth[static_cast<std::size_t>(month - 1)];
}

}  // namespace Tessaroo
