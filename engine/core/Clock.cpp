/*
 * Turns calendar dates into day and second counts and back, reads and writes them as text, and
 * keeps the frame clock. The conversions all go through one count of days from 1970-01-01, so
 * weekday, ToSeconds and FromSeconds agree. Pinning stores a date as seconds together with the
 * game time of that moment; Now adds the game time gone by since then, and without a pin asks the
 * system.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
    // is 1, giving 155 / 5 = 31.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 moves the zero from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

}  // namespace

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    // The month must be at least 1, or the index falls before the table.
    return DAYS[(m - 1) % 12];
}

int DateTime::DayOfWeek() const {
    const std::int64_t days = DaysFromCivil(year, month, day);
    // The remainder can be negative before 1970; adding 11 (4 for Thursday plus 7) lifts it above
    // zero. Day -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

std::string DateTime::ShortDate() const {
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

std::int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t s) {
    // Rounds down for negative seconds too, so the rest stays in 0..86399: -1 gives day -1 and
    // rest 86399, which is 1969-12-31 23:59:59.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    const std::int64_t rest = s - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int doe = static_cast<int>(days - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399, where a plain division would give 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = doy - (153 * mp + 2) / 5 + 1;
    t.month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they get one year added back.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    // Fixed positions: 2026-12-25T09:30 or 2026-12-25T09:30:15.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    auto digits = [&text](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
    if (text.size() == 19 && text[16] != ':') return std::nullopt;
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const auto hour = digits(11, 2), minute = digits(14, 2);
    const auto second = text.size() == 19 ? digits(17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index. 2026-02-29 fails here, as that
    // month has 28 days.
    if (*year < 1970 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return DateTime{*year, *month, *day, *hour, *minute, *second};
}

std::string DateTime::ToText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

void Clock::Advance(double deltaSeconds) {
    _deltaTime = static_cast<float>(deltaSeconds);
    _time += deltaSeconds;
    ++_frameCount;
}

double Clock::RealtimeSinceStartup() const {
    if (_realtime) return _realtime();
    // Set by the first call that reaches this line and shared by all clocks, so the count begins
    // there.
    static const auto START = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
}

void Clock::SetNow(const DateTime& now) {
    _pinnedNow = now.ToSeconds();
    _pinnedAt = _time;
}

DateTime Clock::Now() const {
    if (_pinnedNow) {
        // Only whole seconds of game time count: pinned at 10.4, the date first moves at 11.4.
        return DateTime::FromSeconds(*_pinnedNow +
                                     static_cast<std::int64_t>(std::floor(_time - _pinnedAt)));
    }
    return SystemNow();
}

DateTime Clock::SystemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace engine
