/*
 * Turns an entry's "kind" into a list of layers by looking up a preset function and calling it
 * with the entry and its size. The entry's own "layers" are then added behind those of the preset.
 */
#include <functional>
#include <map>
#include <string>

#include "ArtError.h"
#include "PresetJson.h"
#include "Presets.h"

namespace Tessaroo::Art {

namespace {

using Preset = std::function<nlohmann::json(const nlohmann::json&, float, float)>;

// Gives an empty list, so a "shapes" entry consists of its own "layers" alone.
nlohmann::json NoLayers(const nlohmann::json&, float, float) {
    return nlohmann::json::array();
}

nlohmann::json MaskLayers(const nlohmann::json& entry, float width, float height) {
    return nlohmann::json::array({{{"shape", RectShape(0, 0, width, height, 0)},
                                   {"fill", Param(entry, "color", "#000000")}}});
}

// The table is built on the first call and shared by later ones. A new kind needs a row here.
const std::map<std::string, Preset>& Presets() {
    static const std::map<std::string, Preset> presets = {
        {"woodCell", WoodCellLayers}, {"ice", IceLayers},       {"panel", PanelLayers},
        {"board", BoardLayers},       {"door", DoorLayers},     {"banner", BannerLayers},
        {"burst", BurstLayers},       {"streak", StreakLayers}, {"mask", MaskLayers},
        {"shapes", NoLayers},
    };
    return presets;
}

}  // namespace

nlohmann::json ExpandKind(const nlohmann::json& entry, float width, float height) {
    const auto kind = entry.find("kind");
    if (kind == entry.end() || !kind->is_string()) throw ArtError("missing text \"kind\"");
    const auto preset = Presets().find(kind->get<std::string>());
    if (preset == Presets().end()) {
        std::string known;
        // The map is sorted by name, so the message lists the known kinds alphabetically.
        for (const auto& [name, unused] : Presets()) known += (known.empty() ? "" : ", ") + name;
        throw ArtError("unknown kind \"" + kind->get<std::string>() + "\" (known: " + known + ")");
    }
    nlohmann::json layers = preset->second(entry, width, height);
    if (const auto own = entry.find("layers"); own != entry.end()) {
        if (!own->is_array()) throw ArtError("\"layers\" must be a list");
        // Appending keeps the preset's layers first and the entry's own in their written order.
        for (const nlohmann::json& layer : *own) layers.push_back(layer);
    }
    return layers;
}

}  // namespace Tessaroo::Art
