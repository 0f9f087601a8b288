#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where a component's data sits, so a bad field can be found in the file.
struct FieldContext {
    std::string file;      // the prefab or scene file
    std::string nodePath;  // from the file's root node, root name first
    std::string typeName;  // the component's class name in the data
    std::string usedBy;    // for a nested prefab: where the outer file uses it

    // Throws ResourceError: file: node "A/B", component Type, field "x": what.
    [[noreturn]] void Fail(std::string_view field, const std::string& what) const;
    // For a fault the component found in its data as a whole.
    [[noreturn]] void Fail(const std::string& what) const;
};

}  // namespace engine
