/*
 * Keeps day and status pairs in a list searched from the front, in the order the days were first
 * set.
 */
#include "game/challenge/TrophyDayMap.h"

#include <algorithm>

namespace Tessaroo {

int TrophyDayMap::Get(int day) const {
    const auto found = std::find_if(_entries.begin(), _entries.end(),
                                    [day](const Entry& entry) { return entry.first == day; });
    return found == _entries.end() ? 0 : found->second;
}

void TrophyDayMap::Set(int day, int status) {
    for (Entry& entry : _entries) {
        if (entry.first == day) {
            entry.second = status;
            return;
        }
    }
    // Reached only for a new day, so Set leaves one entry per day.
    _entries.emplace_back(day, status);
}

}  // namespace Tessaroo
