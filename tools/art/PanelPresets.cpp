/*
 * Builds the layer lists for panels and boards as JSON in the form Layer::FromJson reads. A panel
 * is an outer body with an optional carved inner field. A board rewrites its entry into panel
 * settings, lets PanelLayers draw the frame and adds a grid of slots on top.
 */
#include "ArtError.h"
#include "JsonRead.h"
#include "PresetJson.h"
#include "Presets.h"

namespace Tessaroo::Art {

namespace {

// Lays the entry's values over the defaults. With "bevel" set to {"light": 0.2}, width 12 and dark
// 0.5 remain. A null removes a key, and the layer reader then falls back to its own default.
nlohmann::json Merged(nlohmann::json base, const nlohmann::json& entry, const char* key) {
    if (const auto it = entry.find(key); it != entry.end()) base.merge_patch(*it);
    return base;
}

// A text passes through unchanged and is read later as a solid colour; other values become a wood
// fill centred on the sprite.
nlohmann::json WoodOrColor(const nlohmann::json& value, float width, float height) {
    if (value.is_string()) return value;
    return WoodFill(value, {width / 2, height / 2}, height, width);
}

// A carved edge: dark where the rim overhangs (top left), lit opposite.
nlohmann::json CarvedShadows(float depth) {
    // Both offsets grow with the depth, and the lit side gets half the offset of the dark one.
    return nlohmann::json::array(
        {{{"offset", {depth, depth}}, {"blur", depth * 0.9f}, {"color", "#1e0d0490"}},
         {{"offset", {-depth * 0.5f, -depth * 0.5f}},
          {"blur", depth * 0.5f},
          {"color", "#ffe7c040"}}});
}

}  // namespace

nlohmann::json PanelLayers(const nlohmann::json& entry, float width, float height) {
    const float margin = ReadFloat(entry, "margin", 8);
    const float radius = ReadFloat(entry, "radius", 22);
    const float frame = ReadFloat(entry, "frame", 16);
    const auto wood = entry.find("wood");
    if (wood == entry.end()) throw ArtError("a panel needs \"wood\"");
    // The body gives up the height of the drop so that the shadow has room below. With height 100,
    // margin 8 and drop 4 it is 80 high. The shadow offset further down reads the same key with
    // the same default, and the two must agree.
    const float bodyH = height - 2 * margin - ReadFloat(entry, "drop", 4);
    const nlohmann::json outer = RectShape(margin, margin, width - 2 * margin, bodyH, radius);
    nlohmann::json layers = nlohmann::json::array();
    layers.push_back(
        {{"shape", outer},
         {"fill", WoodOrColor(*wood, width, height)},
         {"bevel", Merged({{"width", 12}, {"light", 0.45}, {"dark", 0.5}}, entry, "bevel")},
         {"stroke",
          {{"width", ReadFloat(entry, "outlineWidth", 2.5)},
           {"align", "inside"},
           {"color", Param(entry, "outline", "#3a1d0ab0")}}},
         {"shadow",
          {{"offset", {0, ReadFloat(entry, "drop", 4)}},
           {"blur", ReadFloat(entry, "shadowBlur", 5)},
           {"color", Param(entry, "shadow", "#1a0a0270")}}}});
    if (const auto inner = entry.find("inner"); inner != entry.end() && frame > 0) {
        // Taking the frame off the radius keeps the inner corner parallel to the outer one: 22 -
        // 16 = 6. It goes no lower than 4 unless "innerRadius" says so.
        const float innerRadius = ReadFloat(entry, "innerRadius", std::max(radius - frame, 4.0f));
        layers.push_back(
            {{"shape", RectShape(margin + frame, margin + frame, width - 2 * (margin + frame),
                                 bodyH - 2 * frame, innerRadius)},
             {"fill", WoodOrColor(*inner, width, height)},
             {"innerShadow", CarvedShadows(ReadFloat(entry, "carve", 5))},
             {"stroke",
              {{"width", ReadFloat(entry, "innerOutlineWidth", 1.5)},
               {"align", "inside"},
               {"color", "#2a120560"}}}});
    }
    return layers;
}

nlohmann::json BoardLayers(const nlohmann::json& entry, float width, float height) {
    nlohmann::json panel = entry;
    const int cells = ReadInt(entry, "cells", 8);
    const float pitch = ReadFloat(entry, "pitch", 83);
    // What the cells leave over is split between both sides. A width of 704 with 8 cells of pitch
    // 83 leaves 704 - 664 = 40, so the border is 20.
    const float border = (width - static_cast<float>(cells) * pitch) / 2;
    if (border < 4 || height != width) {
        throw ArtError("a board must be square with room for its frame around cells x pitch");
    }
    // The playing field begins exactly at the frame's inner edge.
    panel["margin"] = 0;
    // These values replace the entry's own, because a margin or drop would shift the frame away
    // from the cells.
    panel["drop"] = 0;
    panel["frame"] = border;
    panel["innerRadius"] = ReadFloat(entry, "innerRadius", 6);
    nlohmann::json layers = PanelLayers(panel, width, height);
    const float inset = ReadFloat(entry, "slotInset", 3);
    const float size = pitch - 2 * inset;
    nlohmann::json slot =
        RectShape(border + inset, border + inset, size, size, ReadFloat(entry, "slotRadius", 10));
    // One slot is repeated at the pitch. With border 20 and inset 3, the first starts at 23 and is
    // 77 wide, and the eighth ends at 681, which is 23 short of 704.
    slot["repeat"] = {{"cols", cells}, {"rows", cells}, {"dx", pitch}, {"dy", pitch}};
    layers.push_back({{"shape", slot},
                      {"fill", Param(entry, "slot", "#2a140818")},
                      {"innerShadow", CarvedShadows(ReadFloat(entry, "slotCarve", 3))}});
    return layers;
}

}  // namespace Tessaroo::Art
