/*
 * Builds a node tree from JSON in two phases. BuildEntry recurses through the entries, making each
 * node and then applying its keys, components and children; every attached component fills its
 * plain fields at once and leaves a record in _pending. A "prefab" entry goes back through
 * LoadFile, with _openFiles holding the files under construction. WireAll runs after the outermost
 * tree is complete, so a node path may name a node built later than the component that uses it.
 */
#include "engine/resources/PrefabBuilder.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldReader.h"
#include "engine/resources/FieldWirer.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/JsonValue.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr std::string_view NODE_KEYS =
    "name, active, position, rotation, scale, size, pivot, alpha, layer, raycast, components, "
    "children, prefab";

[[noreturn]] void NodeFail(const std::string& file, const std::string& nodePath,
                           std::string_view key, const std::string& what) {
    throw ResourceError(file,
                        "node \"" + nodePath + "\", key \"" + std::string(key) + "\": " + what);
}

// The type of target picks both the conversion and the "expected" text, so the two agree for each
// key.
template <class T>
void ReadKey(const nlohmann::json& value, T& target, const std::string& file,
             const std::string& nodePath, std::string_view key) {
    if (!JsonValue::Read(value, target))
        NodeFail(file, nodePath, key,
                 std::string("expected ") + JsonValue::Expected(target) + ", " +
                     JsonValue::Describe(value));
}

// A component may refuse a value itself (an unknown enum name, say).
void Describe(Behaviour& behaviour, FieldSet& fields, const FieldContext& context) {
    // A ResourceError passes through unchanged; other standard exceptions are reported through the
    // context, which adds the file, node and component.
    try {
        behaviour.DescribeFields(fields);
    } catch (const ResourceError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail(e.what());
    }
}

std::string JoinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

}  // namespace

std::unique_ptr<Node> PrefabBuilder::FromFile(std::string_view prefabPath) {
    std::unique_ptr<Node> root = LoadFile(prefabPath);
    // Nested files go through LoadFile instead of this method, so wiring runs once for the whole
    // build.
    WireAll();
    return root;
}

std::unique_ptr<Node> PrefabBuilder::FromJson(const nlohmann::json& data, std::string file) {
    // Starts the chain with the caller's file, so a nested prefab that resolves to the same file
    // name is refused. data must stay alive through WireAll, because _pending points into it.
    _openFiles.push_back(file);
    std::unique_ptr<Node> root = BuildTree(data, file);
    WireAll();
    return root;
}

std::unique_ptr<Node> PrefabBuilder::LoadFile(std::string_view prefabPath) {
    const JsonAsset& asset = _app.GetResources().LoadJsonAsset(prefabPath);
    // Compares the resolved file, not the requested path, so "A" and "A.json" can match. Only
    // files still being built are listed: one prefab may appear twice side by side, but A using B
    // using A fails with "A -> B -> A".
    if (std::find(_openFiles.begin(), _openFiles.end(), asset.file) != _openFiles.end()) {
        std::string chain;
        for (const std::string& f : _openFiles) chain += f + " -> ";
        throw ResourceError(asset.file, "expected a prefab that does not contain itself, but " +
                                            chain + asset.file);
    }
    _openFiles.push_back(asset.file);
    std::unique_ptr<Node> root = BuildTree(asset.value, asset.file);
    _openFiles.pop_back();
    return root;
}

std::unique_ptr<Node> PrefabBuilder::BuildTree(const nlohmann::json& data,
                                               const std::string& file) {
    if (!data.is_object())
        throw ResourceError(file,
                            "expected a node object at the top, " + JsonValue::Describe(data));
    // The null root marks this entry as the root of its own file.
    return BuildEntry(data, file, nullptr, "");
}

std::unique_ptr<Node> PrefabBuilder::BuildEntry(const nlohmann::json& entry,
                                                const std::string& file, Node* fileRoot,
                                                const std::string& parentPath) {
    std::string name;
    if (const auto it = entry.find("name"); it != entry.end()) {
        // The name is not known yet, so "?" stands for it in a fault about the name itself.
        ReadKey(*it, name, file, JoinPath(parentPath, "?"), "name");
    }
    std::unique_ptr<Node> node;
    if (entry.contains("prefab")) {
        const nlohmann::json& prefab = entry["prefab"];
        // An unnamed instance gets its name from the nested file, which is not loaded yet; until
        // then messages show "[Prefabs/Cell]".
        const std::string placeholder =
            "[" + (prefab.is_string() ? prefab.get<std::string>() : std::string("?")) + "]";
        node =
            InstantiateNested(entry, file, JoinPath(parentPath, name.empty() ? placeholder : name));
        if (!name.empty()) node->SetName(name);
    } else {
        // Only a file's root takes the file name: "Prefabs/Cell.json" gives "Cell".
        if (name.empty()) name = fileRoot ? "Node" : std::filesystem::path(file).stem().string();
        node = std::make_unique<Node>(_app, name);
    }
    const std::string nodePath = JoinPath(parentPath, node->Name());
    // Components written in this file wire from this file's root, even those added to a nested
    // instance; the instance's own components were recorded with the nested root.
    Node& root = fileRoot ? *fileRoot : *node;
    ApplyKeys(*node, entry, file, nodePath);
    AddComponents(*node, entry, file, root, nodePath);
    AddChildren(*node, entry, file, root, nodePath);
    return node;
}

std::unique_ptr<Node> PrefabBuilder::InstantiateNested(const nlohmann::json& entry,
                                                       const std::string& file,
                                                       const std::string& nodePath) {
    std::string prefabPath;
    ReadKey(entry["prefab"], prefabPath, file, nodePath, "prefab");
    // A fault in the nested file (or its absence) also says where it was used.
    const std::string usage =
        " (prefab \"" + prefabPath + "\" used by node \"" + nodePath + "\" of " + file + ")";
    // Records added by the nested file start at this index. With 3 pending before and 2 added,
    // entries 3 and 4 get the usage text, so a later wiring fault can also tell where the prefab
    // was used. Deeper nesting appends the inner usage first.
    const std::size_t firstWire = _pending.size();
    std::unique_ptr<Node> root;
    try {
        root = LoadFile(prefabPath);
    } catch (const ResourceError& e) {
        throw ResourceError(e.Path(), e.Expectation() + usage);
    }
    for (std::size_t i = firstWire; i < _pending.size(); ++i) _pending[i].context.usedBy += usage;
    return root;
}

void PrefabBuilder::ApplyKeys(Node& node, const nlohmann::json& entry, const std::string& file,
                              const std::string& nodePath) {
    for (const auto& [key, value] : entry.items()) {
        // These keys are handled in BuildEntry and the later steps; without the skip they would
        // end in the unknown-key failure.
        if (key.starts_with('_') || key == "name" || key == "prefab" || key == "components" ||
            key == "children")
            continue;
        if (key == "active") {
            bool active = true;
            ReadKey(value, active, file, nodePath, key);
            node.SetActive(active);
        } else if (key == "position") {
            // Reads into the node's current value, so on a prefab instance [5, 6] moves x and y
            // and keeps the prefab's z.
            ReadKey(value, node.localPosition, file, nodePath, key);
        } else if (key == "rotation" && value.is_number()) {
            // a flat rotation turns in the screen
            ReadKey(value, node.localEulerAngles.z, file, nodePath, key);
        } else if (key == "rotation") {
            ReadKey(value, node.localEulerAngles, file, nodePath, key);
        } else if (key == "scale" && value.is_number()) {
            float s = 1;
            ReadKey(value, s, file, nodePath, key);
            node.localScale = {s, s, s};
        } else if (key == "scale") {
            ReadKey(value, node.localScale, file, nodePath, key);
        } else if (key == "size") {
            ReadKey(value, node.size, file, nodePath, key);
        } else if (key == "pivot") {
            ReadKey(value, node.pivot, file, nodePath, key);
        } else if (key == "alpha") {
            ReadKey(value, node.alpha, file, nodePath, key);
        } else if (key == "layer") {
            ReadKey(value, node.layer, file, nodePath, key);
        } else if (key == "raycast") {
            ReadKey(value, node.raycastTarget, file, nodePath, key);
        } else {
            NodeFail(file, nodePath, key,
                     "unknown key (a node has: " + std::string(NODE_KEYS) + ")");
        }
    }
}

void PrefabBuilder::AddComponents(Node& node, const nlohmann::json& entry, const std::string& file,
                                  Node& fileRoot, const std::string& nodePath) {
    const auto list = entry.find("components");
    if (list == entry.end()) return;
    if (!list->is_array())
        NodeFail(file, nodePath, "components",
                 "expected an array of component objects, " + JsonValue::Describe(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& data = (*list)[i];
        const std::string key = "components[" + std::to_string(i) + "]";
        // For a non-object, type is a placeholder that the next condition never dereferences.
        const auto type = data.is_object() ? data.find("type") : data.end();
        if (!data.is_object() || type == data.end() || !type->is_string())
            NodeFail(file, nodePath, key,
                     "expected an object with a \"type\" text, " + JsonValue::Describe(data));
        const std::string& typeName = type->get_ref<const std::string&>();
        std::unique_ptr<Behaviour> created = _app.Registry().Create(typeName);
        if (!created) NodeFail(file, nodePath, key, "unknown component type \"" + typeName + "\"");
        bool enabled = true;
        if (const auto it = data.find("enabled"); it != data.end())
            ReadKey(*it, enabled, file, nodePath, key + ".enabled");
        // The node takes ownership; the raw pointer is kept for the wiring pass.
        Behaviour* behaviour = node.AttachComponent(std::move(created));
        behaviour->SetEnabled(enabled);
        FieldContext context{file, nodePath, typeName, {}};
        FieldReader reader(data, context);
        Describe(*behaviour, reader, context);
        // Has to follow Describe, which is when the behaviour names its fields to the reader.
        reader.CheckAllKeysKnown({"type", "enabled"});
        // Stores addresses, not copies: the JSON element and the file's root must both stay in
        // place until WireAll.
        _pending.push_back({behaviour, &data, &fileRoot, std::move(context)});
    }
}

void PrefabBuilder::AddChildren(Node& node, const nlohmann::json& entry, const std::string& file,
                                Node& fileRoot, const std::string& nodePath) {
    const auto list = entry.find("children");
    if (list == entry.end()) return;
    if (!list->is_array())
        NodeFail(file, nodePath, "children",
                 "expected an array of node objects, " + JsonValue::Describe(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& child = (*list)[i];
        if (!child.is_object())
            NodeFail(file, nodePath, "children[" + std::to_string(i) + "]",
                     "expected a node object, " + JsonValue::Describe(child));
        // The child is complete, with its own subtree, before it is added. On a prefab instance
        // these children come after the ones from the nested file.
        node.AddChild(BuildEntry(child, file, &fileRoot, nodePath));
    }
}

void PrefabBuilder::WireAll() {
    for (PendingWire& pending : _pending) {
        // Each record brings its own file root, so the same path text can name different nodes in
        // different files.
        FieldWirer wirer(*pending.data, *pending.fileRoot, pending.context);
        Describe(*pending.behaviour, wirer, pending.context);
    }
    _pending.clear();
}

}  // namespace engine
