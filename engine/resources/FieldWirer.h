#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldSet.h"

namespace engine {

// The wiring pass, run once the whole tree of a file exists: a wired field
// holds a node path relative to the file's root ("" or "." is the root,
// ".." steps up but never above it), or null for nothing. A path that names
// no node, or a node without the wanted component, throws ResourceError.
class FieldWirer : public FieldSet {
public:
    FieldWirer(const nlohmann::json& data, Node& fileRoot, FieldContext context);

    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vec2&) override {}
    void Field(std::string_view, Vec3&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, std::vector<int>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}

    bool Wire(std::string_view name, Node*& node) override;
    bool Wire(std::string_view name, std::vector<Node*>& nodes) override;
    using FieldSet::Wire;

    // The node a path names inside the file's tree, or nullptr.
    static Node* FindInFile(Node& fileRoot, std::string_view path);

protected:
    void MissingComponent(std::string_view name, Node& node, const char* typeName) override;

private:
    Node* Resolve(std::string_view name, const nlohmann::json& path) const;

    const nlohmann::json& _data;
    Node& _fileRoot;
    FieldContext _context;
};

}  // namespace engine
