#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// The "ads" section of settings.json: account identifiers and the knobs of
// the local ad simulation.
struct AdsSettings {
    std::string appId;
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string rewardedUnit;
    std::vector<std::string> testDevices;
    // Models with no ads beside the built-in list; case does not matter.
    std::vector<std::string> excludedModels;
    double loadLatencySeconds = 1.0;
    double fillRate = 1.0;  // share of loads that succeed, 0..1
    double rewardedVideoSeconds = 5.0;
    long long impressionValueMicros = 2000;

    // Missing keys keep their defaults; a wrong kind or a value out of range
    // throws DataError naming `source` and the key.
    static AdsSettings FromJson(const nlohmann::json& settings, std::string_view source);
};

}  // namespace Tessaroo
