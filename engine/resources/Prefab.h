#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class App;
class Node;

// Prefab and scene files are JSON node trees:
//   {"name": "Board", "active": true, "position": [x, y, z], "rotation": [x, y, z] or z,
//    "scale": [x, y, z] or s, "size": [w, h], "pivot": [x, y], "alpha": 1, "layer": 0,
//    "raycast": false,
//    "components": [{"type": "Image", "sprite": "Sprites/board", "enabled": true}, ...],
//    "children": [...]}
// An entry with "prefab": "Prefabs/Cell" builds that file in its place; the
// entry's own keys then override the instance root, and its components and
// children are added to it. Component keys other than "type" and "enabled"
// are the fields the class describes; wired fields hold node paths relative
// to the root of the file they are written in. Keys starting with '_' are
// comments. Any fault throws ResourceError naming the file and the node.

// Builds the file's tree off-world, sets and wires every field, and only then
// attaches it under parent (the scene root when null): Awake and OnEnable run
// in tree order with the fields in place. On error nothing is attached.
Node* Instantiate(App& app, std::string_view prefabPath, Node* parent);

// The same tree, left off-world: nothing has woken until it is attached.
std::unique_ptr<Node> BuildFile(App& app, std::string_view prefabPath);

// A tree from JSON already in hand; sourcePath names it in messages and its
// file name is the root's default name.
std::unique_ptr<Node> Build(App& app, const nlohmann::json& data, std::string_view sourcePath);

}  // namespace engine
