#include "engine/resources/TreeSprites.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

void Collect(const nlohmann::json& node, std::vector<std::string>& out) {
    if (!node.is_object()) return;
    if (const auto components = node.find("components");
        components != node.end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (!component.is_object() || component.value("type", nlohmann::json()) != "Image") {
                continue;
            }
            const auto sprite = component.find("sprite");
            if (sprite == component.end() || !sprite->is_string()) continue;
            const std::string& name = sprite->get_ref<const std::string&>();
            if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) {
                out.push_back(name);
            }
        }
    }
    if (const auto children = node.find("children");
        children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) Collect(child, out);
    }
}

}  // namespace

std::vector<std::string> TreeSprites(const nlohmann::json& tree) {
    std::vector<std::string> sprites;
    Collect(tree, sprites);
    return sprites;
}

}  // namespace engine
