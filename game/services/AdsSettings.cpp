/*
 * Turns the "ads" section of the settings JSON into an AdsSettings, key by key through
 * SettingsSection, which is given the allowed range of each number.
 */
#include "game/services/AdsSettings.h"

#include "game/services/SettingsSection.h"

namespace Tessaroo {

AdsSettings AdsSettings::FromJson(const nlohmann::json& settings, std::string_view source) {
    const SettingsSection ads(settings, "ads", source);
    AdsSettings result;
    ads.Text("appId", result.appId);
    ads.Text("bannerUnit", result.bannerUnit);
    ads.Text("interstitialUnit", result.interstitialUnit);
    ads.Text("rewardedUnit", result.rewardedUnit);
    ads.Texts("testDevices", result.testDevices);
    ads.Texts("excludedModels", result.excludedModels);
    ads.Number("loadLatencySeconds", 0.0, 3600.0, result.loadLatencySeconds);
    ads.Number("fillRate", 0.0, 1.0, result.fillRate);
    ads.Number("rewardedVideoSeconds", 0.0, 3600.0, result.rewardedVideoSeconds);
    // The upper bound of 1000000000 micros is 1000 whole currency units, as AdsManager divides by
    // a million.
    ads.Number("impressionValueMicros", 0LL, 1000000000LL, result.impressionValueMicros);
    return result;
}

}  // namespace Tessaroo
