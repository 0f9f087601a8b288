/*
 * Builds the JSON layer list for one half of a plank door. The order is from back to front: a dark
 * backing, the planks, the battens across them, the nails and last the handle. Planks and battens
 * share the entry's "wood" settings, but each piece gets a seed of its own so that the grain does
 * not repeat. A door without a "wood" object or with no planks is refused with an ArtError.
 */
#include "ArtError.h"
#include "JsonRead.h"
#include "PresetJson.h"
#include "Presets.h"

namespace Tessaroo::Art {

namespace {

// All the nails go into one layer and share its fill and shadow. The bevel is as wide as the
// radius, so it reaches the middle of each head.
nlohmann::json NailLayer(const std::vector<Vec2>& at, float r) {
    nlohmann::json shapes = nlohmann::json::array();
    for (Vec2 p : at) shapes.push_back(CircleShape(p, r));
    // Lit from the top left like everything else: the gradient's centre sits there.
    return {{"shapes", shapes},
            {"fill",
             {{"type", "noise"},
              {"scale", {2, 2}},
              {"stops", nlohmann::json::array({{0.3, "#6d6253"}, {0.7, "#9b8f7c"}})}}},
            {"bevel", {{"width", r}, {"light", 0.7}, {"dark", 0.6}, {"profile", 0.8}}},
            {"stroke", {{"width", 1.2}, {"align", "outside"}, {"color", "#22140a90"}}},
            {"shadow", {{"offset", {1.5, 2}}, {"blur", 1.5}, {"color", "#1a0a0280"}}}};
}

}  // namespace

// Vertical planks held by two cross battens, nailed; the half that meets
// the other in the middle carries a ring pull on that edge.
nlohmann::json DoorLayers(const nlohmann::json& entry, float width, float height) {
    // Any value other than "left" makes the right half.
    const bool left = ReadString(entry, "side", "left") == "left";
    const int planks = ReadInt(entry, "planks", 4);
    const float gap = ReadFloat(entry, "gap", 3);
    const auto wood = entry.find("wood");
    if (wood == entry.end() || !wood->is_object()) throw ArtError("a door needs \"wood\"");
    if (planks < 1) throw ArtError("a door needs at least one plank");
    const auto shadesIt = entry.find("plankShades");
    // There is a gap on both outer sides as well as between planks, hence planks + 1. At width 400
    // with four planks and gap 3, each plank is 96.25 wide.
    const float plankW = (width - gap * static_cast<float>(planks + 1)) / planks;
    const int seed = ReadInt(*wood, "seed", 1);
    nlohmann::json layers = nlohmann::json::array();
    // Dark backing shows through the gaps between planks.
    layers.push_back({{"shape", RectShape(0, 0, width, height, 4)},
                      {"fill", Param(entry, "backing", "#2b150a")}});
    for (int i = 0; i < planks; ++i) {
        const float x = gap + static_cast<float>(i) * (plankW + gap);
        nlohmann::json grain =
            WoodFill({{"angle", 90}}, {x + plankW / 2, height / 2}, plankW, height);
        // The entry's wood is laid over the defaults first; the seed and the shade have to follow,
        // or the patch would overwrite them. With seed 1 the planks get 1, 8, 15 and 22.
        grain.merge_patch(*wood);
        grain["seed"] = seed + 7 * i;
        if (shadesIt != entry.end() && shadesIt->is_array() && !shadesIt->empty()) {
            // Shades repeat when there are fewer than planks: with three, the fourth plank takes
            // the first again.
            const nlohmann::json& shade =
                (*shadesIt)[static_cast<std::size_t>(i) % shadesIt->size()];
            if (!shade.is_string()) throw ArtError("\"plankShades\" must list colours");
            grain["base"] = shade;
        }
        layers.push_back(
            {{"shape", RectShape(x, gap, plankW, height - 2 * gap, 5)},
             {"fill", grain},
             {"bevel", {{"width", 9}, {"light", 0.4}, {"dark", 0.5}}},
             {"stroke", {{"width", 1.5}, {"align", "inside"}, {"color", "#30170890"}}}});
    }
    const float battenH = ReadFloat(entry, "battenHeight", 54);
    const auto battens = Param(entry, "battens", nlohmann::json::array({0.2, 0.8}));
    nlohmann::json battenGrain = WoodFill({{"angle", 0}}, {width / 2, height / 2}, battenH, width);
    // Later patches win, so "battenWood" overrides "wood", which overrides the defaults.
    battenGrain.merge_patch(*wood);
    battenGrain.merge_patch(Param(entry, "battenWood", nlohmann::json::object()));
    std::vector<Vec2> nails;
    for (const nlohmann::json& at : battens) {
        if (!at.is_number()) throw ArtError("\"battens\" must list heights from 0 to 1");
        // The entry gives the batten's centre as a fraction of the height. At height 500, 0.2
        // means 100, so a batten 54 high starts at 73.
        const float y = at.get<float>() * height - battenH / 2;
        // The seed depends on y, so battens at different heights differ in grain, and the origin
        // moves along with the batten.
        battenGrain["seed"] = seed + 101 + static_cast<int>(y);
        battenGrain["origin"] = {width / 2, y + battenH / 2};
        layers.push_back({{"shape", RectShape(gap * 2, y, width - gap * 4, battenH, 6)},
                          {"fill", battenGrain},
                          {"bevel", {{"width", 10}, {"light", 0.45}, {"dark", 0.55}}},
                          {"stroke", {{"width", 2}, {"align", "inside"}, {"color", "#2a1206a0"}}},
                          {"shadow", {{"offset", {0, 6}}, {"blur", 5}, {"color", "#14060080"}}}});
        // One nail where each plank crosses this batten, at the plank's centre. They are only
        // collected here and painted after the last batten, so that no batten or its shadow covers
        // them.
        for (int i = 0; i < planks; ++i) {
            const float cx = gap + static_cast<float>(i) * (plankW + gap) + plankW / 2;
            nails.push_back({cx, y + battenH * 0.5f});
        }
    }
    if (!nails.empty()) layers.push_back(NailLayer(nails, ReadFloat(entry, "nail", 5)));
    if (ReadBool(entry, "handle", true)) {
        // The left half meets the other at its right edge, so its handle is 42 in from there; the
        // right half mirrors this.
        const float cx = left ? width - 42 : 42;
        const float cy = height / 2;
        layers.push_back({{"shape", RectShape(cx - 18, cy - 30, 36, 60, 9)},
                          {"fill", "#5c4a36"},
                          {"bevel", {{"width", 6}, {"light", 0.55}, {"dark", 0.6}}},
                          {"texture", {{"amount", 0.12}, {"scale", {1.5, 1.5}}}},
                          {"shadow", {{"offset", {2, 4}}, {"blur", 3}, {"color", "#14060090"}}}});
        layers.push_back(
            {{"shape", {{"type", "ring"}, {"center", {cx, cy + 18}}, {"r", 20}, {"width", 7}}},
             {"fill", "#b08a4a"},
             {"bevel", {{"width", 3.5}, {"light", 0.7}, {"dark", 0.6}, {"profile", 1}}},
             {"stroke", {{"width", 1.2}, {"align", "outside"}, {"color", "#2a1608a0"}}},
             {"shadow", {{"offset", {2, 4}}, {"blur", 2.5}, {"color", "#14060090"}}}});
        // The pin goes on last, above the ring's centre, so that the ring seems to hang from it.
        layers.push_back(NailLayer({{cx, cy - 16}}, 5));
    }
    return layers;
}

}  // namespace Tessaroo::Art
