/*
 * Writes a date and time as one line of text and reads it back. Parse consumes the text from the
 * front, one number and its separator at a time, then checks the ranges.
 */
#include "game/shell/DateTimeText.h"

#include <charconv>
#include <cstdio>

namespace Tessaroo {

namespace {

// Reads digits up to `stop` (or the end); false for anything else.
bool ReadNumber(std::string_view& text, char stop, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts a minus sign, so it is refused here; the range check can then leave out
    // negative hours, minutes and seconds.
    if (ec != std::errc() || ptr == text.data() || *text.data() == '-') return false;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    // The last number must use up the text, so "9:05:07x" fails.
    if (stop == '\0') return text.empty();
    if (text.empty() || text.front() != stop) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string DateTimeText::Format(const engine::DateTime& time) {
    char clock[16];
    std::snprintf(clock, sizeof clock, " %d:%02d:%02d", time.hour, time.minute, time.second);
    return time.ShortDate() + clock;
}

std::optional<engine::DateTime> DateTimeText::Parse(std::string_view text) {
    engine::DateTime time;
    if (!ReadNumber(text, '/', time.month) || !ReadNumber(text, '/', time.day) ||
        !ReadNumber(text, ' ', time.year) || !ReadNumber(text, ':', time.hour) ||
        !ReadNumber(text, ':', time.minute) || !ReadNumber(text, '\0', time.second))
        return std::nullopt;
    // The month is checked first, so DaysInMonth is only asked about months 1 to 12.
    if (time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > engine::DateTime::DaysInMonth(time.year, time.month) || time.hour > 23 ||
        time.minute > 59 || time.second > 59)
        return std::nullopt;
    return time;
}

}  // namespace Tessaroo
