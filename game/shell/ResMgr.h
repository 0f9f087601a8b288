#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
class App;
class Resources;
}  // namespace engine

namespace Tessaroo {

// Sprites by name, one registry per app (App::Extension<ResMgr>()): a sprite
// is a resource path ("Sprites/icon_money") and its name is the file name.
// Initialize() turns the two lists into the look-up maps; a look-up that
// misses answers nothing.
class ResMgr {
public:
    explicit ResMgr(engine::App& app);

    // Sprite paths; emptied by Initialize().
    std::vector<std::string> playObj_sprites;
    std::vector<std::string> icon_sprites;

    // A path whose file is missing, or a second sprite of a name already in
    // its list, is reported on stderr naming the path and left out.
    void Initialize();

    std::optional<std::string> GetSprite(std::string_view spriteName) const;
    std::optional<std::string> GetIcon(std::string_view iconName) const;
    // The icon of a reward kind ("gold", "rotate", ...).
    std::optional<std::string> GetIconTmp(std::string_view type) const;
    // The icon name of a reward kind; empty for a kind without one.
    static std::string_view IconName(std::string_view type);

    const std::vector<std::string>& Problems() const { return _problems; }

private:
    using SpriteMap = std::map<std::string, std::string, std::less<>>;
    void Fill(std::vector<std::string>& paths, SpriteMap& map);
    bool IsSprite(std::string_view path) const;

    engine::Resources& _resources;

    engine::Log& _log;
    SpriteMap dic_playObj_sprites;
    SpriteMap dic_icon_sprites;
    std::vector<std::string> _problems;
};

}  // namespace Tessaroo
