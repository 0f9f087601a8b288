/*
 * Collects Image sprite names by running a component visitor inside a node visitor, both passing
 * over malformed parts, so the result follows the walk: parents before children.
 */
#include "engine/resources/TreeSprites.h"

#include <algorithm>

#include "engine/resources/TreeWalk.h"

namespace engine {

std::vector<std::string> TreeSprites(const nlohmann::json& tree) {
    std::vector<std::string> sprites;
    ForEachTreeNode(tree, [&](const nlohmann::json& node) {
        ForEachComponent(node, [&](const nlohmann::json& component) {
            if (component.value("type", nlohmann::json()) != "Image") return;
            const auto sprite = component.find("sprite");
            if (sprite == component.end() || !sprite->is_string()) return;
            const std::string& name = sprite->get_ref<const std::string&>();
            // The linear search drops repeats yet keeps first-seen order: A, B, A gives A, B.
            if (!name.empty() && std::find(sprites.begin(), sprites.end(), name) == sprites.end()) {
                sprites.push_back(name);
            }
        });
    });
    return sprites;
}

}  // namespace engine
