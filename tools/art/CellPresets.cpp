/*
 * Builds the JSON layer lists for the wooden and the icy board cell. Each starts from a rounded
 * body set in by "inset" and puts lighter effects over it: a sheen on wood; frost, glints and
 * optional cracks on ice. Layers are listed from back to front, and the later ones carry the clip
 * flag. Values missing from the entry take defaults, but a wood cell without a "wood" object that
 * has a "base" is refused with an ArtError.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "ArtError.h"
#include "JsonRead.h"
#include "PresetJson.h"
#include "Presets.h"
#include "RandomStream.h"

namespace Tessaroo::Art {

namespace {

// Lays the entry's object over the defaults with a JSON merge patch: {"width": 20} changes the
// width and keeps the other keys, while a null value removes its key. base is taken by value, so
// the caller's copy is untouched.
nlohmann::json Merged(nlohmann::json base, const nlohmann::json& entry, const char* key) {
    if (const auto it = entry.find(key); it != entry.end()) base.merge_patch(*it);
    return base;
}

// Cracks run from one struck point in a few directions, kinking as they
// go and now and then splitting, until they reach the edge.
nlohmann::json Cracks(const nlohmann::json& params, float x0, float y0, float x1, float y1) {
    RandomStream random(static_cast<std::uint32_t>(ReadInt(params, "seed", 1)));
    const int count = ReadInt(params, "count", 4);
    const float step = ReadFloat(params, "step", 11);
    const float width = ReadFloat(params, "width", 2.2f);
    const float reach = ReadFloat(params, "reach", 0.75f);
    const float w = x1 - x0;
    const float h = y1 - y0;
    // The struck point stays in the middle 40% of each side, so the cracks have room to run in
    // every direction.
    const Vec2 origin{x0 + w * random.Range(0.3f, 0.7f), y0 + h * random.Range(0.3f, 0.7f)};
    const float maxLength = reach * std::max(w, h);
    nlohmann::json shapes = nlohmann::json::array();
    auto inside = [&](Vec2 p) { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; };
    const float start = random.Range(0, 2 * std::numbers::pi_v<float>);
    for (int i = 0; i < count; ++i) {
        // Directions are spread evenly around the circle and then shaken: four cracks lie a
        // quarter turn apart, each off by up to 0.35 radians. The shared random start keeps them
        // from lining up with the sides.
        float angle = start + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / count +
                      random.Range(-0.35f, 0.35f);
        std::vector<Vec2> path{origin};
        Vec2 at = origin;
        // The limit is drawn afresh on every pass, so a crack ends somewhere from 0.6 of maxLength
        // onwards even when it has not met the edge. The draw also advances the stream, so moving
        // it out of the condition would change every crack.
        for (float length = 0; length < maxLength * random.Range(0.6f, 1.0f);) {
            const float segment = step * random.Range(0.6f, 1.4f);
            angle += random.Range(-0.5f, 0.5f);
            at = at + Vec2{std::cos(angle), std::sin(angle)} * segment;
            length += segment;
            // The point outside is dropped, so a crack ends at its last point within the bounds.
            if (!inside(at)) break;
            path.push_back(at);
            // About one kink in five starts a side crack, which turns off by 0.5 to 1.1 radians to
            // either side while the main crack goes on.
            if (random.Next() < 0.22f) {
                float branchAngle =
                    angle + (random.Next() < 0.5f ? -1.0f : 1.0f) * random.Range(0.5f, 1.1f);
                std::vector<Vec2> branch{at};
                Vec2 b = at;
                // The cast cuts 1 to 3.99 down to 1, 2 or 3, so a branch tries 2 to 4 steps.
                const int steps = 1 + static_cast<int>(random.Range(1, 3.99f));
                for (int k = 0; k < steps; ++k) {
                    branchAngle += random.Range(-0.4f, 0.4f);
                    b = b + Vec2{std::cos(branchAngle), std::sin(branchAngle)} * step * 0.7f;
                    if (!inside(b)) break;
                    branch.push_back(b);
                }
                // A branch whose first step left the bounds has one point and makes no line.
                if (branch.size() > 1) shapes.push_back(LineShape(branch, width * 0.6f));
            }
        }
        if (path.size() > 1) shapes.push_back(LineShape(path, width));
    }
    return shapes;
}

}  // namespace

nlohmann::json WoodCellLayers(const nlohmann::json& entry, float width, float height) {
    const float inset = ReadFloat(entry, "inset", 2);
    const float radius = ReadFloat(entry, "radius", 14);
    const auto woodIt = entry.find("wood");
    if (woodIt == entry.end() || !woodIt->is_object() || !woodIt->contains("base")) {
        throw ArtError("a wood cell needs \"wood\": {\"base\": ...}");
    }
    const nlohmann::json wood = WoodFill(*woodIt, {width / 2, height / 2}, std::max(width, height),
                                         std::max(width, height));
    const nlohmann::json bevel =
        Merged({{"width", 15}, {"light", 0.55}, {"dark", 0.55}, {"profile", 1.5}}, entry, "bevel");
    // gloss is an opacity from 0 to 1, which keeps the alpha written below to two hex digits. Zero
    // leaves the sheen out.
    const float gloss = ReadFloat(entry, "gloss", 0.12f);
    const nlohmann::json body =
        RectShape(inset, inset, width - 2 * inset, height - 2 * inset, radius);
    nlohmann::json layers = nlohmann::json::array();
    layers.push_back(
        {{"shape", body},
         {"fill", wood},
         {"bevel", bevel},
         {"stroke",
          {{"width", 2.5}, {"align", "inside"}, {"color", Param(entry, "outline", "#4a260f99")}}}});
    if (gloss > 0) {
        // The alpha is appended to a fixed colour: 0.12 gives 30.6, rounded to 31, so the text
        // becomes "#fff8e81f".
        const int alpha = static_cast<int>(std::lround(gloss * 255));
        char top[16];
        std::snprintf(top, sizeof top, "#fff8e8%02x", alpha);
        // The sheen fades out at mid-height, before its shape ends. At height 100 with inset 2 the
        // gradient runs from 2 to 50, while the shape reaches 55.
        layers.push_back({{"shape", RectShape(inset + 5, inset + 5, width - 2 * inset - 10,
                                              (height - 2 * inset) * 0.5f, radius * 0.7f)},
                          {"fill",
                           {{"type", "linear"},
                            {"from", {0, inset}},
                            {"to", {0, inset + (height - 2 * inset) * 0.5f}},
                            {"stops", nlohmann::json::array({{0, top}, {1, "#fff8e800"}})}}},
                          {"feather", 6},
                          {"clip", true}});
    }
    return layers;
}

nlohmann::json IceLayers(const nlohmann::json& entry, float width, float height) {
    const float inset = ReadFloat(entry, "inset", 2);
    const float radius = ReadFloat(entry, "radius", 14);
    const float x1 = width - inset;
    const float y1 = height - inset;
    const nlohmann::json body = RectShape(inset, inset, x1 - inset, y1 - inset, radius);
    // Kept in a variable until the chip has been handled, because the list below takes a copy.
    nlohmann::json bodyLayer = {
        {"shape", body},
        {"fill",
         {{"type", "linear"},
          {"from", {inset, inset}},
          {"to", {x1, y1}},
          {"stops", nlohmann::json::array({{0, Param(entry, "top", "#f2faffb8")},
                                           {0.55, Param(entry, "middle", "#bfe2f8a0")},
                                           {1, Param(entry, "bottom", "#7cbfeac8")}})}}},
        {"bevel",
         {{"width", 14},
          {"light", 0.9},
          {"dark", 0.25},
          {"profile", 1.3},
          {"lightColor", "#ffffff"}}},
        {"stroke",
         {{"width", 3}, {"align", "inside"}, {"color", Param(entry, "rim", "#ffffffd8")}}}};
    if (const auto chip = entry.find("chip"); chip != entry.end()) {
        // A broken-off corner, its jagged edge given by the entry.
        bodyLayer["minus"] = nlohmann::json::array({PolygonShape([&] {
            std::vector<Vec2> points;
            for (const nlohmann::json& p : *chip) points.push_back(ReadPoint(p, "a chip point"));
            return points;
        }())});
    }
    nlohmann::json layers = nlohmann::json::array({bodyLayer});
    // The stops are clear up to 0.45 and then gain opacity, so the frost lies in patches with bare
    // ice between them.
    layers.push_back({{"shape", body},
                      {"fill",
                       {{"type", "noise"},
                        {"scale", {3, 3}},
                        {"seed", ReadInt(entry, "seed", 3)},
                        {"stops", nlohmann::json::array({{0.45, "#ffffff00"},
                                                         {0.72, Param(entry, "frost", "#ffffff50")},
                                                         {1, "#ffffff80"}})}}},
                      {"clip", true}});
    // Two diagonal glints catch the light.
    layers.push_back(
        {{"shapes", nlohmann::json::array({PolygonShape({{width * 0.18f, height * 0.62f},
                                                         {width * 0.62f, height * 0.18f},
                                                         {width * 0.72f, height * 0.18f},
                                                         {width * 0.18f, height * 0.72f}}),
                                           PolygonShape({{width * 0.30f, height * 0.80f},
                                                         {width * 0.80f, height * 0.30f},
                                                         {width * 0.84f, height * 0.32f},
                                                         {width * 0.32f, height * 0.84f}})})},
         {"fill", "#ffffff50"},
         {"feather", 3},
         {"clip", true}});
    // "cracks" holds the settings for Cracks, its own seed included, while "crack" is the colour.
    // The 6 taken off each side keeps the lines away from the rim, and the pale offset shadow
    // gives them a bright edge.
    if (const auto cracks = entry.find("cracks"); cracks != entry.end()) {
        layers.push_back({{"shapes", Cracks(*cracks, inset + 6, inset + 6, x1 - 6, y1 - 6)},
                          {"fill", Param(entry, "crack", "#3f86bcd0")},
                          {"shadow",
                           {{"offset", {1.2, 1.2}},
                            {"blur", 0.8},
                            {"color", Param(entry, "crackEdge", "#ffffffe0")}}},
                          {"clip", true}});
    }
    return layers;
}

}  // namespace Tessaroo::Art
