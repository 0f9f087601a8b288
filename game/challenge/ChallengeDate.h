#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tessaroo {

// A calendar day as the challenge stores it: "month/day/year" in decimal,
// written without leading zeros whatever the device's locale. Reading takes
// leading zeros, as older records may hold them.
struct ChallengeDate {
    int year = 0, month = 0, day = 0;

    // Nothing unless the text has three numbers that name a real day.
    static std::optional<ChallengeDate> Read(std::string_view text);
    std::string Write() const;
    friend bool operator==(const ChallengeDate&, const ChallengeDate&) = default;
};

}  // namespace Tessaroo
