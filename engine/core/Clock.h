#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// A local calendar date and time of day, as the phone's clock shows it.
struct DateTime {
    int year = 2000, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;

    int DayOfWeek() const;  // 0 = Sunday
    static int DaysInMonth(int year, int month);
    // "month/day/year" without leading zeros, e.g. "12/23/2026".
    std::string ShortDate() const;
    // Seconds since 1970-01-01 00:00:00 of this local time (no zone involved).
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t seconds);
    // "YYYY-MM-DDTHH:MM" (seconds optional, ":SS"); nothing for any other text
    // or an impossible date.
    static std::optional<DateTime> Parse(const std::string& text);
    // "YYYY-MM-DDTHH:MM:SS", the form Parse reads.
    std::string ToText() const;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Frame time and local date-time. Game time advances only through Advance(),
// which the frame loop calls; the local date-time reads the system clock
// unless a test or tool pins it, after which it advances with game time.
class Clock {
public:
    void Advance(double deltaSeconds);

    double Time() const { return _time; }  // seconds of game time since start
    float DeltaTime() const { return _deltaTime; }
    std::uint64_t FrameCount() const { return _frameCount; }

    // Wall-clock seconds since start; injectable for tools and tests.
    double RealtimeSinceStartup() const;
    void SetRealtimeSource(std::function<double()> source) { _realtime = std::move(source); }

    DateTime Now() const;
    // From here on the local date-time is now, advancing with game time.
    void SetNow(const DateTime& now);
    void UseSystemTime() { _pinnedNow.reset(); }
    // The system's local date-time, whatever is pinned.
    static DateTime SystemNow();

private:
    double _time = 0;
    float _deltaTime = 0;
    std::uint64_t _frameCount = 0;
    std::function<double()> _realtime;
    std::optional<std::int64_t> _pinnedNow;
    double _pinnedAt = 0;
};

}  // namespace engine
