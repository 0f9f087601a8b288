#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// One score band of a piece pool, as the pool file writes it.
struct gameBlockCreatedata {
    int ID = 0;                 // informational
    int minScore = 0;           // inclusive; negative = no lower bound
    int maxScore = 0;           // inclusive; negative = no upper bound
    std::vector<int> blockIDs;  // piece types; each occurrence is one draw ticket

    bool Matches(int score) const {
        return (minScore < 0 && score <= maxScore) || (maxScore < 0 && score >= minScore) ||
               (minScore <= score && score <= maxScore);
    }

    friend bool operator==(const gameBlockCreatedata&, const gameBlockCreatedata&) = default;
};

// Members by name; a missing or mistyped member throws nlohmann's error.
void from_json(const nlohmann::json& json, gameBlockCreatedata& band);
void to_json(nlohmann::json& json, const gameBlockCreatedata& band);

}  // namespace Tessaroo
