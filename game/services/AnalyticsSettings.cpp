#include "game/services/AnalyticsSettings.h"

#include <nlohmann/json.hpp>

#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

const nlohmann::json* Section(const nlohmann::json& settings, const char* name,
                              std::string_view source) {
    if (!settings.is_object() || !settings.contains(name)) return nullptr;
    const nlohmann::json& section = settings[name];
    if (!section.is_object())
        throw DataError(source, std::string("\"") + name + "\" is not an object");
    return &section;
}

template <class T>
void Read(const nlohmann::json* section, const char* key, std::string_view source,
          bool ok(const nlohmann::json&), T& out) {
    if (!section || !section->contains(key)) return;
    const nlohmann::json& value = (*section)[key];
    if (!ok(value))
        throw DataError(source, std::string("\"") + key + "\" has the wrong kind of value");
    out = value.get<T>();
}

bool IsNumber(const nlohmann::json& v) {
    return v.is_number();
}
bool IsBool(const nlohmann::json& v) {
    return v.is_boolean();
}
bool IsText(const nlohmann::json& v) {
    return v.is_string();
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromJson(const nlohmann::json& settings,
                                              std::string_view source) {
    if (!settings.is_object()) throw DataError(source, "not a JSON object");
    AnalyticsSettings result;
    const nlohmann::json* analytics = Section(settings, "analytics", source);
    Read(analytics, "dependencyCheckSeconds", source, IsNumber, result.dependencyCheckSeconds);
    Read(analytics, "dependencyCheckSucceeds", source, IsBool, result.dependencyCheckSucceeds);
    Read(Section(settings, "attribution", source), "devKey", source, IsText, result.devKey);
    Read(&settings, "storeIdentifier", source, IsText, result.storeIdentifier);
    return result;
}

}  // namespace Tessaroo
