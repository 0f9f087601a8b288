#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo::Art {

// Each preset turns a sprite entry's parameters into the plain layers it
// is painted with. Width and height are the sprite's size.
nlohmann::json WoodCellLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json IceLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json PanelLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json BoardLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json DoorLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json BannerLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json BurstLayers(const nlohmann::json& entry, float width, float height);
nlohmann::json StreakLayers(const nlohmann::json& entry, float width, float height);

// The preset layers of `entry`'s "kind" followed by its own "layers".
nlohmann::json ExpandKind(const nlohmann::json& entry, float width, float height);

}  // namespace Tessaroo::Art
