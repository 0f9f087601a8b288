/*
 * Entry points that each run a fresh PrefabBuilder, since its pending wires and file chain belong
 * to one build.
 */
#include "engine/resources/Prefab.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/PrefabBuilder.h"

namespace engine {

Node* Instantiate(App& app, std::string_view prefabPath, Node* parent) {
    std::unique_ptr<Node> root = PrefabBuilder(app).FromFile(prefabPath);
    // Reached only once the build has succeeded, so a throwing build leaves the scene unchanged.
    return (parent ? parent : &app.SceneRoot())->AddChild(std::move(root));
}

std::unique_ptr<Node> BuildFile(App& app, std::string_view prefabPath) {
    return PrefabBuilder(app).FromFile(prefabPath);
}

std::unique_ptr<Node> Build(App& app, const nlohmann::json& data, std::string_view sourcePath) {
    return PrefabBuilder(app).FromJson(data, std::string(sourcePath));
}

}  // namespace engine
