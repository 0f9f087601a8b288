#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldSet.h"

namespace engine {

// The value pass: fills plain fields from a component's JSON object and
// leaves wired fields for the wirer. A field of the wrong JSON shape throws
// ResourceError naming the file, node, component and field.
class FieldReader : public FieldSet {
public:
    FieldReader(const nlohmann::json& data, FieldContext context);

    void Field(std::string_view name, int& value) override { Read(name, value); }
    void Field(std::string_view name, float& value) override { Read(name, value); }
    void Field(std::string_view name, bool& value) override { Read(name, value); }
    void Field(std::string_view name, std::string& value) override { Read(name, value); }
    void Field(std::string_view name, Vec2& value) override { Read(name, value); }
    void Field(std::string_view name, Vec3& value) override { Read(name, value); }
    void Field(std::string_view name, Color& value) override { Read(name, value); }
    void Field(std::string_view name, std::vector<int>& value) override { Read(name, value); }
    void Field(std::string_view name, std::vector<float>& value) override { Read(name, value); }
    void Field(std::string_view name, std::vector<std::string>& value) override {
        Read(name, value);
    }

    bool Wire(std::string_view name, Node*& node) override;
    bool Wire(std::string_view name, std::vector<Node*>& nodes) override;
    using FieldSet::Wire;

    // After DescribeFields: a key no field claimed is a typo that would
    // otherwise vanish silently. Keys starting with '_' are comments.
    void CheckAllKeysKnown(std::initializer_list<std::string_view> reserved) const;

private:
    template <class T>
    void Read(std::string_view name, T& value);

    const nlohmann::json& _data;
    FieldContext _context;
    std::vector<std::string> _names;
};

}  // namespace engine
