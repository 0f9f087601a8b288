/*
 * Converts challenge days between stored text and checked numbers.
 */
#include "game/challenge/ChallengeDate.h"

#include "engine/core/Clock.h"
#include "game/playerdata/DateText.h"

namespace Tessaroo {

std::optional<ChallengeDate> ChallengeDate::Read(std::string_view text) {
    const auto parts = DateText::Split(text);
    if (!parts) return std::nullopt;
    // Text order is month, day, year: "2/29/2023" becomes year 2023, month 2, day 29, and is
    // refused because that February has 28 days.
    const ChallengeDate date{(*parts)[2], (*parts)[0], (*parts)[1]};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > engine::DateTime::DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string ChallengeDate::Write() const {
    return engine::DateTime{year, month, day}.ShortDate();
}

}  // namespace Tessaroo
