#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// The settings the analytics, remote-configuration and attribution services read.
struct AnalyticsSettings {
    double dependencyCheckSeconds = 0.5;
    bool dependencyCheckSucceeds = true;
    std::string devKey;
    std::string storeIdentifier;

    // Missing keys keep their defaults; a key of the wrong kind throws
    // DataError naming `source` and the key.
    static AnalyticsSettings FromJson(const nlohmann::json& settings, std::string_view source);
};

}  // namespace Tessaroo
