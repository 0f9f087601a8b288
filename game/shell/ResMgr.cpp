/*
 * Turns lists of sprite paths into maps from file name to path and answers look-ups from those
 * maps. The constructor seeds the icon list with the two shipped icons; further paths can be added
 * to either public list until Initialize() moves them into the maps, so a look-up made earlier
 * finds nothing. A reward kind takes two steps: kind to icon name by a fixed table, then icon name
 * to path.
 */
#include "game/shell/ResMgr.h"

#include <array>
#include <cstdio>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Tessaroo {

namespace {

// The shipped icons; the other reward kinds have no sprite in this game.
constexpr std::array<std::string_view, 2> ICON_SPRITES = {"Sprites/icon_money", "Sprites/rotate"};

// A kind can have a name here and still no sprite: "heart" gives "icon_heartNorml", but
// GetIconTmp("heart") is empty unless that sprite was added to icon_sprites before Initialize().
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> ICON_OF_KIND = {{
    {"rotate", "rotate"},
    {"gold", "icon_money"},
    {"heart", "icon_heartNorml"},
    {"boom", "boom_pro"},
    {"three", "three_pro"},
    {"ten", "shizitu"},
    {"heartUnlimitedSeconds", "icon_heartUnlimit"},
}};

// The result is a view into path and lasts only as long as the caller's string; "Sprites/rotate"
// gives "rotate".
std::string_view NameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> Lookup(const std::map<std::string, std::string, std::less<>>& map,
                                  std::string_view name) {
    if (auto it = map.find(name); it != map.end()) return it->second;
    return std::nullopt;
}

}  // namespace

ResMgr::ResMgr(engine::App& app)
    : icon_sprites(ICON_SPRITES.begin(), ICON_SPRITES.end()),
      _resources(app.GetResources()),
      _log(app.Extension<engine::Log>()) {}

void ResMgr::Initialize() {
    Fill(playObj_sprites, dic_playObj_sprites);
    Fill(icon_sprites, dic_icon_sprites);
}

// Resolve reports a missing file by throwing, which becomes false here; an exception of another
// type passes through.
bool ResMgr::IsSprite(std::string_view path) const {
    try {
        _resources.Resolve(path, {".png"});
        return true;
    } catch (const engine::ResourceError&) {
        return false;
    }
}

void ResMgr::Fill(std::vector<std::string>& paths, SpriteMap& map) {
    for (const std::string& path : paths) {
        std::string problem;
        if (!IsSprite(path)) {
            problem = path + ": no such sprite";
        } else if (auto [it, added] = map.emplace(std::string(NameOf(path)), path); !added) {
            // emplace leaves an existing entry alone, so the first path of a name wins and the
            // iterator points at that one.
            problem =
                path + ": a second sprite named \"" + it->first + "\" (" + it->second + " is kept)";
        }
        if (problem.empty()) continue;
        _problems.push_back(problem);
        _log.Write("ResMgr: " + problem);
    }
    // With the list empty, a later Initialize() handles only paths added since and keeps the
    // entries already mapped.
    paths.clear();
    paths.shrink_to_fit();
}

std::optional<std::string> ResMgr::GetSprite(std::string_view spriteName) const {
    return Lookup(dic_playObj_sprites, spriteName);
}

std::optional<std::string> ResMgr::GetIcon(std::string_view iconName) const {
    return Lookup(dic_icon_sprites, iconName);
}

std::optional<std::string> ResMgr::GetIconTmp(std::string_view type) const {
    const std::string_view name = IconName(type);
    if (name.empty()) return std::nullopt;
    return GetIcon(name);
}

std::string_view ResMgr::IconName(std::string_view type) {
    for (const auto& [kind, icon] : ICON_OF_KIND)
        if (kind == type) return icon;
    return {};
}

}  // namespace Tessaroo
