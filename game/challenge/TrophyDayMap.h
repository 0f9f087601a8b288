#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Tessaroo {

// A month's crowned days, day of month to crown status, in the order the
// days were won: the stored record lists them in that order.
class TrophyDayMap {
public:
    using Entry = std::pair<int, int>;  // day, status

    // The day's status, 0 when it has no crown.
    int Get(int day) const;
    bool Has(int day) const { return Get(day) > 0; }
    // A new day goes last; a known day keeps its place.
    void Set(int day, int status);

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    friend bool operator==(const TrophyDayMap&, const TrophyDayMap&) = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace Tessaroo
