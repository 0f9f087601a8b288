/*
 * Looks up one text in a JSON settings file, falling back when the file cannot be opened or lacks
 * the key.
 */
#include "app/DeviceModel.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace Tessaroo {

std::string ReadDeviceModel(const std::filesystem::path& resourceDir, const std::string& fallback) {
    const std::filesystem::path file = resourceDir / "settings.json";
    std::ifstream in(file);
    if (!in) return fallback;
    // Parsing without exceptions turns bad JSON into a discarded value, so the error below can
    // name the file.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        throw engine::ResourceError(file.string(), "expected a JSON object");
    }
    const auto model = settings.find("deviceModel");
    if (model == settings.end()) return fallback;
    if (!model->is_string())
        throw engine::ResourceError(file.string(), "\"deviceModel\" must be a text");
    return model->get<std::string>();
}

}  // namespace Tessaroo
