#pragma once

namespace engine {
class Clock;
}  // namespace engine

namespace Tessaroo {

class UserData;

// Starts a new day for the day counters when the local date has moved on
// since the last reset (day, month or year).
class DailyReset {
public:
    DailyReset(UserData& data, const engine::Clock& clock) : _data(data), _clock(clock) {}

    // True when a new day began and the day counters went back to 0. A stored
    // last date that cannot be read counts as no date at all.
    bool CheckNewDay();

private:
    UserData& _data;
    const engine::Clock& _clock;
};

}  // namespace Tessaroo
