#include "game/services/AdsSettings.h"

#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

std::string Key(const char* key) {
    return std::string("\"ads.") + key + "\"";
}

const nlohmann::json* Find(const nlohmann::json& section, const char* key) {
    return section.contains(key) ? &section[key] : nullptr;
}

void ReadText(const nlohmann::json& section, const char* key, std::string_view source,
              std::string& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_string()) throw DataError(source, Key(key) + " is not a text");
    out = value->get<std::string>();
}

void ReadTexts(const nlohmann::json& section, const char* key, std::string_view source,
               std::vector<std::string>& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_array()) throw DataError(source, Key(key) + " is not an array of texts");
    out.clear();
    for (const auto& item : *value) {
        if (!item.is_string()) throw DataError(source, Key(key) + " is not an array of texts");
        out.push_back(item.get<std::string>());
    }
}

template <class T>
void ReadNumber(const nlohmann::json& section, const char* key, std::string_view source, T low,
                T high, T& out) {
    const auto* value = Find(section, key);
    if (!value) return;
    if (!value->is_number()) throw DataError(source, Key(key) + " is not a number");
    const T number = value->get<T>();
    if (!(number >= low && number <= high)) throw DataError(source, Key(key) + " is out of range");
    out = number;
}

}  // namespace

AdsSettings AdsSettings::FromJson(const nlohmann::json& settings, std::string_view source) {
    if (!settings.is_object()) throw DataError(source, "not a JSON object");
    AdsSettings result;
    if (!settings.contains("ads")) return result;
    const nlohmann::json& ads = settings["ads"];
    if (!ads.is_object()) throw DataError(source, "\"ads\" is not an object");
    ReadText(ads, "appId", source, result.appId);
    ReadText(ads, "bannerUnit", source, result.bannerUnit);
    ReadText(ads, "interstitialUnit", source, result.interstitialUnit);
    ReadText(ads, "rewardedUnit", source, result.rewardedUnit);
    ReadTexts(ads, "testDevices", source, result.testDevices);
    ReadTexts(ads, "excludedModels", source, result.excludedModels);
    ReadNumber(ads, "loadLatencySeconds", source, 0.0, 3600.0, result.loadLatencySeconds);
    ReadNumber(ads, "fillRate", source, 0.0, 1.0, result.fillRate);
    ReadNumber(ads, "rewardedVideoSeconds", source, 0.0, 3600.0, result.rewardedVideoSeconds);
    ReadNumber(ads, "impressionValueMicros", source, 0LL, 1000000000LL,
               result.impressionValueMicros);
    return result;
}

}  // namespace Tessaroo
