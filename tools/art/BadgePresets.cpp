/*
 * Builds the JSON layer lists for a ribbon banner, a burst of rays and a streak pill with flames.
 * Each builder reads colours, counts and proportions from the sprite's entry, falls back to
 * defaults, and scales its geometry from the width and height it is given. Layers are listed from
 * back to front, so the order of the push_back calls decides what covers what. Nothing is painted
 * here; the small helpers return pieces of JSON that the builders put in their lists. Random
 * details come from a seeded stream, so adding or reordering a draw moves the details drawn after
 * it.
 */
#include <algorithm>
#include <cmath>

#include "ArtError.h"
#include "JsonRead.h"
#include "PresetJson.h"
#include "Presets.h"
#include "RandomStream.h"

namespace Tessaroo::Art {

namespace {

// Puts the colours at the start, middle and end of a gradient. Passing one colour twice, as the
// banner's tails do with dark, holds it flat over that half.
nlohmann::json Stops(const nlohmann::json& a, const nlohmann::json& b, const nlohmann::json& c) {
    return nlohmann::json::array({{0, a}, {0.5, b}, {1, c}});
}

// Both ends have x = 0, so the colour changes with y alone. y0 and y1 are picture coordinates, not
// fractions of the shape.
nlohmann::json VerticalGradient(float y0, float y1, nlohmann::json stops) {
    return {{"type", "linear"}, {"from", {0, y0}}, {"to", {0, y1}}, {"stops", std::move(stops)}};
}

// Scatters four-pointed stars in one layer, so that they share a fill and a glow. avoidTop and
// avoidBottom bound the heights where the caller's text goes.
nlohmann::json Sparkles(const nlohmann::json& entry, float width, float height, int count,
                        float avoidTop, float avoidBottom) {
    RandomStream random(static_cast<std::uint32_t>(ReadInt(entry, "seed", 5)));
    nlohmann::json shapes = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // The radius is drawn first because the ranges for x and y depend on it: a margin of r
        // keeps the star, as first placed, inside the picture.
        const float r = random.Range(0.05f, 0.09f) * height;
        float x = random.Range(r, width - r);
        float y = random.Range(r, height - r);
        // Keep them off the middle of the band, where the words go.
        if (y > avoidTop && y < avoidBottom && x > width * 0.2f && x < width * 0.8f) {
            // The star moves just above or just below the band at even odds. The lower spot is
            // held inside the picture: at height 100 with avoidBottom 86 and r 9, 95 becomes 91.
            y = random.Next() < 0.5f ? avoidTop - r : std::min(avoidBottom + r, height - r);
        }
        shapes.push_back({{"type", "star"},
                          {"center", {x, y}},
                          {"r", r},
                          {"inner", 0.22},
                          {"points", 4},
                          {"rotate", random.Range(-15, 15)}});
    }
    return {{"shapes", shapes},
            {"fill", Param(entry, "sparkle", "#fff7d6")},
            {"shadow", {{"blur", 5}, {"color", Param(entry, "sparkleGlow", "#ffd36a90")}}}};
}

// All the rays are one star with count points. The colour holds to 35% of the radius and then
// fades to clear, so the tips melt away instead of ending sharply.
nlohmann::json Rays(Vec2 center, float radius, int count, float inner, const nlohmann::json& color,
                    float rotate) {
    return {{"shape",
             {{"type", "star"},
              {"center", {center.x, center.y}},
              {"r", radius},
              {"inner", inner},
              {"points", count},
              {"rotate", rotate}}},
            {"fill",
             {{"type", "radial"},
              {"center", {center.x, center.y}},
              {"r", radius},
              {"stops", nlohmann::json::array({{0, color}, {0.35, color}, {1, "#ffffff00"}})}}},
            {"feather", 2}};
}

}  // namespace

// A ribbon banner bowed upwards, with folded tails, stars over it and, for
// the grander praise, rays and sparkles. The band's middle stays plain for
// the words the game writes on it.
nlohmann::json BannerLayers(const nlohmann::json& entry, float width, float height) {
    const nlohmann::json ribbon = Param(entry, "ribbon", nlohmann::json::object());
    const nlohmann::json main = Param(ribbon, "main", "#c8873f");
    const nlohmann::json light = Param(ribbon, "light", "#e9b06a");
    const nlohmann::json dark = Param(ribbon, "dark", "#8e5522");
    const nlohmann::json fold = Param(ribbon, "fold", "#5e3414");
    const nlohmann::json outline = Param(entry, "outline", "#3e1a06");
    const float bandH = height * ReadFloat(entry, "band", 0.36f);
    const float bandY = height * ReadFloat(entry, "bandTop", 0.5f);
    const float x0 = width * 0.15f;
    const float x1 = width * 0.85f;
    const float cx = width / 2;
    const float arch = height * ReadFloat(entry, "arch", 0.07f);
    // Height of the band's upper edge at x, a parabola. t is -1 at x0, 0 in the middle and 1 at
    // x1, so the edge is at bandY at both ends and arch higher in the centre. At height 200 with
    // the defaults that is 100 at the ends and 86 in the middle.
    auto topAt = [&](float x) {
        const float t = (x - cx) / (cx - x0);
        return bandY - arch * (1 - t * t);
    };
    nlohmann::json layers = nlohmann::json::array();
    // Here the presence of "rays" turns the rays on and its value is their colour, while the
    // number comes from "rayCount". In BurstLayers "rays" is the number.
    if (const auto rays = entry.find("rays"); rays != entry.end()) {
        const Vec2 c{cx, bandY + bandH * 0.2f};
        layers.push_back(Rays(c, height * 0.62f, ReadInt(entry, "rayCount", 14), 0.4f, *rays, 0));
    }
    // Tails hang a little lower than the band and end in a swallow notch.
    const float tailW = width * 0.12f;
    const float drop = bandH * 0.3f;
    // One body serves both tails: s points towards the middle, so the notch cuts inwards on either
    // side. At width 500, x0 is 75 and tailW 60, which gives the left tail inner 102, outer 15 and
    // notch 39. The inner end reaches past x0 so that the band, painted later, covers the join.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const float inner = side == 0 ? x0 + tailW * 0.45f : x1 - tailW * 0.45f;
        const float outer = side == 0 ? x0 - tailW : x1 + tailW;
        const float notch = outer + s * tailW * 0.4f;
        const float edgeX = side == 0 ? x0 : x1;
        const float top = topAt(edgeX) + drop;
        layers.push_back({{"shape", PolygonShape({{inner, top},
                                                  {outer, top},
                                                  {notch, top + bandH * 0.5f},
                                                  {outer, top + bandH},
                                                  {inner, top + bandH}},
                                                 1.5f)},
                          {"fill", VerticalGradient(top, top + bandH, Stops(main, dark, dark))},
                          {"bevel", {{"width", 6}, {"light", 0.25}, {"dark", 0.35}}},
                          {"stroke", {{"width", 2.5}, {"align", "inside"}, {"color", outline}}},
                          {"shadow", {{"offset", {0, 4}}, {"blur", 4}, {"color", "#1a080060"}}}});
        // The fold is a dark triangle between the band's lower corner and the lower edge of the
        // tail, which makes the ribbon seem to turn behind itself. Subtracting drop brings top
        // back to the band's own height.
        layers.push_back({{"shape", PolygonShape({{edgeX, top - drop + bandH},
                                                  {inner, top + bandH},
                                                  {inner, top - drop + bandH}})},
                          {"fill", fold},
                          {"stroke", {{"width", 2}, {"align", "inside"}, {"color", outline}}}});
    }
    // The outline runs along the upper edge from left to right and back along the lower edge, 50
    // points in all. The lower edge is the same curve moved down by bandH, so the band is equally
    // tall everywhere.
    std::vector<Vec2> band;
    constexpr int STEPS = 24;
    for (int i = 0; i <= STEPS; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / STEPS;
        band.push_back({x, topAt(x)});
    }
    for (int i = STEPS; i >= 0; --i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / STEPS;
        band.push_back({x, topAt(x) + bandH});
    }
    const nlohmann::json trim = Param(entry, "trim", "#f6cf6a");
    // The gradient spans from the top of the arch to the lowest point of the band, so the whole
    // bowed shape lies within it.
    layers.push_back(
        {{"shape", PolygonShape(band, 3)},
         {"fill", VerticalGradient(bandY - arch, bandY + bandH, Stops(light, main, dark))},
         {"bevel", {{"width", 9}, {"light", 0.35}, {"dark", 0.4}}},
         {"stroke", nlohmann::json::array({{{"width", 3}, {"align", "inside"}, {"color", outline}},
                                           {{"width", 2}, {"inset", 8}, {"color", trim}}})},
         {"shadow", {{"offset", {0, 6}}, {"blur", 6}, {"color", "#1a080070"}}}});
    const int stars = ReadInt(entry, "stars", 0);
    if (stars > 0) {
        nlohmann::json shapes = nlohmann::json::array();
        const float big = height * 0.2f;
        for (int k = 0; k < stars; ++k) {
            // t counts from the middle of the row, so any number of stars is centred: three give
            // -1, 0 and 1, two give -0.5 and 0.5. At height 200 three stars have radii 33.6, 40
            // and 33.6 and stand 62 apart.
            const float t = static_cast<float>(k) - static_cast<float>(stars - 1) / 2;
            const float r = big * (1 - 0.16f * std::abs(t));
            const float x = cx + t * big * 1.55f;
            // The centre sits 0.62 r above the arch at that x, so each star follows the curve and
            // overlaps the ribbon a little. The outer ones also tilt away from the middle by 9 per
            // step of t.
            shapes.push_back(StarShape({x, topAt(x) - r * 0.62f}, r, 0.48f, 5, t * 9));
        }
        layers.push_back(
            {{"shapes", shapes},
             {"fill",
              VerticalGradient(height * 0.05f, bandY, Stops("#fff5b0", "#f8c232", "#d98512"))},
             {"bevel", {{"width", 6}, {"light", 0.6}, {"dark", 0.35}, {"profile", 1.2}}},
             {"stroke", {{"width", 2.5}, {"align", "inside"}, {"color", "#7a3a06"}}},
             {"shadow", {{"offset", {0, 3}}, {"blur", 3}, {"color", "#2a100070"}}}});
    }
    const int sparkles = ReadInt(entry, "sparkles", 0);
    if (sparkles > 0) {
        // The zone to keep clear includes the arch, since the band's middle rises above bandY.
        layers.push_back(Sparkles(entry, width, height, sparkles, bandY - arch, bandY + bandH));
    }
    return layers;
}

// Rays bursting from the middle, behind the praise of several lines.
nlohmann::json BurstLayers(const nlohmann::json& entry, float width, float height) {
    const Vec2 c{width / 2, height / 2};
    // Half the shorter side, so that the glow and the rays fit in a picture that is not square.
    const float r = std::min(width, height) / 2;
    nlohmann::json layers = nlohmann::json::array();
    layers.push_back(
        {{"shape", CircleShape(c, r)},
         {"fill",
          {{"type", "radial"},
           {"center", {c.x, c.y}},
           {"r", r},
           {"stops", nlohmann::json::array({{0, Param(entry, "glow", "#fff0b0a0")},
                                            {0.5, Param(entry, "glowEdge", "#ffb04040")},
                                            {1, "#ffb04000"}})}}}});
    const int rays = ReadInt(entry, "rays", 12);
    layers.push_back(
        Rays(c, r, rays, ReadFloat(entry, "inner", 0.3f), Param(entry, "color", "#ffd36ad0"), 0));
    // The second set is turned by half the angle between two rays, so it shows in the gaps of the
    // first: 12 rays are 30 degrees apart and the turn is 15.
    if (const auto second = entry.find("second"); second != entry.end()) {
        layers.push_back(Rays(c, r * 0.8f, rays, 0.35f, *second, 180.0f / rays));
    }
    return layers;
}

// The streak badge: a pill for the "x3" text with flames licking up from
// it, more and hotter as the streak grows.
nlohmann::json StreakLayers(const nlohmann::json& entry, float width, float height) {
    const nlohmann::json main = Param(entry, "color", "#f0a030");
    const nlohmann::json light = Param(entry, "light", "#ffd980");
    const nlohmann::json dark = Param(entry, "dark", "#b0601a");
    const float bx = width * 0.1f;
    const float by = height * ReadFloat(entry, "pillTop", 0.44f);
    const float bw = width * 0.8f;
    const float bh = height * 0.5f;
    nlohmann::json layers = nlohmann::json::array();
    const int flames = ReadInt(entry, "flames", 0);
    if (flames > 0) {
        RandomStream random(static_cast<std::uint32_t>(ReadInt(entry, "seed", 9)));
        nlohmann::json outer = nlohmann::json::array();
        nlohmann::json inner = nlohmann::json::array();
        // The flames are rooted inside the pill, which is painted after them and hides their lower
        // ends.
        const float base = by + bh * 0.45f;
        float tallest = 0;
        for (int i = 0; i < flames; ++i) {
            // Each flame stands in the middle of its own share of the row: four flames give t =
            // 0.125, 0.375, 0.625 and 0.875. The row is narrower than the pill, to stay clear of
            // its round ends.
            const float t = (static_cast<float>(i) + 0.5f) / flames;
            const float fx = bx + bh * 0.3f + (bw - bh * 0.6f) * t + random.Range(-4, 4);
            // Up to three quarters of a share on each side makes neighbours overlap into one fire.
            // The cap on bh keeps a lone flame from growing as wide as the pill.
            const float halfW = std::min(bw / flames * 0.75f, bh * 0.42f);
            const float middle = 1 - std::abs(t - 0.5f) * 0.8f;
            // The tip is at base - tall, so the 4 taken off keeps it at least that far below the
            // top of the picture. Flames shrink towards the sides: at t = 0.125 middle is 0.7.
            const float tall = (base - 4) * random.Range(0.8f, 1.0f) * middle;
            const float lean = random.Range(-0.5f, 0.5f) * halfW;
            tallest = std::max(tallest, tall);
            // Builds the flame at a given scale from the same root. Lean and sway use the unscaled
            // halfW, so the inner flame bends as the outer one does.
            auto tongue = [&](float scale) {
                // A teardrop that narrows to a curled tip.
                std::vector<Vec2> left;
                std::vector<Vec2> right;
                constexpr int STEPS = 14;
                for (int k = 0; k <= STEPS; ++k) {
                    const float s = static_cast<float>(k) / STEPS;
                    // The width is halfW at the root and reaches zero at s = 1, where both sides
                    // meet in the tip.
                    const float half = halfW * scale * std::pow(1 - s, 0.8f) * (1 + 0.7f * s);
                    const float x = fx + lean * s * s + 0.18f * halfW * std::sin(6.2832f * s);
                    const float y = base - tall * scale * s;
                    left.push_back({x - half, y});
                    right.push_back({x + half, y});
                }
                std::vector<Vec2> outline(left.begin(), left.end());
                // The right side is added from the tip down to close the outline. Its first point
                // is skipped because it repeats the tip that ends the left side.
                outline.insert(outline.end(), right.rbegin() + 1, right.rend());
                return PolygonShape(outline, 1);
            };
            outer.push_back(tongue(1));
            inner.push_back(tongue(0.58f));
        }
        layers.push_back(
            {{"shapes", outer},
             {"fill", VerticalGradient(2, base, Stops("#ffd25a", "#ff7a1e", "#d8341a"))},
             {"bevel", {{"width", 5}, {"light", 0.3}, {"dark", 0.2}}},
             {"stroke", {{"width", 2}, {"align", "inside"}, {"color", "#a0200a90"}}},
             {"shadow", {{"blur", 7}, {"color", Param(entry, "glow", "#ff6a1a70")}}}});
        // The inner flames reach 0.58 of their outer height, so a gradient starting at 0.6 of the
        // tallest one covers them all.
        layers.push_back({{"shapes", inner},
                          {"fill", VerticalGradient(base - tallest * 0.6f, base,
                                                    Stops("#fffbe0", "#ffe070", "#ffb030"))},
                          {"feather", 1.5}});
    }
    // A corner radius of half the height makes both ends full half circles.
    const nlohmann::json pill = RectShape(bx, by, bw, bh, bh / 2);
    layers.push_back(
        {{"shape", pill},
         {"fill", VerticalGradient(by, by + bh, Stops(light, main, dark))},
         {"bevel", {{"width", 8}, {"light", 0.45}, {"dark", 0.4}}},
         {"stroke",
          nlohmann::json::array(
              {{{"width", 3}, {"align", "inside"}, {"color", Param(entry, "outline", "#4a1806")}},
               {{"width", 1.5}, {"inset", 6}, {"color", "#fff2c880"}}})},
         {"shadow",
          nlohmann::json::array(
              {{{"offset", {0, 4}}, {"blur", 4}, {"color", "#1a060070"}},
               {{"blur", 10}, {"spread", 2}, {"color", Param(entry, "glow", "#ffb04050")}}})}});
    // A pale sheen on the upper part of the pill, shortened at both ends to stay off the curves.
    layers.push_back(
        {{"shape", RectShape(bx + bh * 0.3f, by + 5, bw - bh * 0.6f, bh * 0.36f, bh * 0.18f)},
         {"fill", VerticalGradient(by, by + bh * 0.45f,
                                   nlohmann::json::array({{0, "#ffffff70"}, {1, "#ffffff00"}}))},
         {"feather", 2},
         {"clip", true}});
    // Sparkles starts its own stream from the same "seed" key, so the number of flames does not
    // move the sparkles.
    const int sparkles = ReadInt(entry, "sparkles", 0);
    if (sparkles > 0) layers.push_back(Sparkles(entry, width, height, sparkles, by, by + bh));
    return layers;
}

}  // namespace Tessaroo::Art
