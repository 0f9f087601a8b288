#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// The shape of a prefab or scene tree as its files hold it: a node is an
// object with a "components" array and a "children" array of nodes. These
// walk it as it stands, passing over whatever is not that shape, for the
// readers that only look (what a tree names); building it reports the rest.

// visit(node) for the node and each node below it, parents first.
template <class Visit>
void ForEachTreeNode(const nlohmann::json& node, Visit&& visit) {
    if (!node.is_object()) return;
    visit(node);
    if (const auto children = node.find("children");
        children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) ForEachTreeNode(child, visit);
    }
}

// visit(component) for each component object of one node.
template <class Visit>
void ForEachComponent(const nlohmann::json& node, Visit&& visit) {
    const auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return;
    for (const nlohmann::json& component : *components) {
        if (component.is_object()) visit(component);
    }
}

}  // namespace engine
