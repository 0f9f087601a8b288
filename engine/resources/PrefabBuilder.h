#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/FieldContext.h"

namespace engine {

class App;
class Behaviour;
class Node;

// One build of a prefab or scene tree: nodes and components first, plain
// fields as each component is made, wired fields once every node of the
// build exists. Used once and thrown away.
class PrefabBuilder {
public:
    explicit PrefabBuilder(App& app) : _app(app) {}

    std::unique_ptr<Node> FromFile(std::string_view prefabPath);
    std::unique_ptr<Node> FromJson(const nlohmann::json& data, std::string file);

private:
    struct PendingWire {
        Behaviour* behaviour;
        const nlohmann::json* data;
        Node* fileRoot;
        FieldContext context;
    };

    std::unique_ptr<Node> LoadFile(std::string_view prefabPath);
    std::unique_ptr<Node> BuildTree(const nlohmann::json& data, const std::string& file);
    std::unique_ptr<Node> BuildEntry(const nlohmann::json& entry, const std::string& file,
                                     Node* fileRoot, const std::string& parentPath);
    std::unique_ptr<Node> InstantiateNested(const nlohmann::json& entry, const std::string& file,
                                            const std::string& parentPath);
    void ApplyKeys(Node& node, const nlohmann::json& entry, const std::string& file,
                   const std::string& nodePath);
    void AddComponents(Node& node, const nlohmann::json& entry, const std::string& file,
                       Node& fileRoot, const std::string& nodePath);
    void AddChildren(Node& node, const nlohmann::json& entry, const std::string& file,
                     Node& fileRoot, const std::string& nodePath);
    void WireAll();

    App& _app;
    std::vector<PendingWire> _pending;
    std::vector<std::string> _openFiles;  // the nesting chain, to refuse a file inside itself
};

}  // namespace engine
