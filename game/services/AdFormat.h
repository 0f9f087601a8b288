#pragma once

#include <cstdint>
#include <string>

namespace Tessaroo {

enum class AdFormat { Banner, Interstitial, RewardAd };

// How sure the network is of an impression's value.
enum class AdPrecision { Unknown, Estimated, PublisherProvided, Precise };

// What one paid impression earned, as the network reports it.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    AdPrecision precision = AdPrecision::Unknown;
};

// The names the revenue event carries: "Banner", "Interstitial", "RewardAd".
const char* AdFormatName(AdFormat format);
const char* AdPrecisionName(AdPrecision precision);

}  // namespace Tessaroo
