/*
 * Feeds a component's field description from a JSON object, so a test can set fields without a
 * prefab file. Each Field overload looks its name up in the object and overwrites the value when
 * the key is there. Wire does the same for node references, going from the name in the JSON to a
 * node in the map given at construction.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/FieldSet.h"

namespace testing_support {

// Reads a behaviour's fields from a JSON object the way prefab data would:
// absent fields keep their values; colours are [r, g, b, a]; wired fields
// name entries of `nodes`.
class JsonFields : public engine::FieldSet {
public:
    // _wiring is computed from the member, not the parameter, which has been moved from by then;
    // this relies on _nodes being declared before _wiring.
    explicit JsonFields(nlohmann::json data, std::map<std::string, engine::Node*> nodes = {})
        : _data(std::move(data)), _nodes(std::move(nodes)), _wiring(!_nodes.empty()) {}

    void Field(std::string_view name, int& value) override { Read(name, value); }
    void Field(std::string_view name, float& value) override { Read(name, value); }
    void Field(std::string_view name, bool& value) override { Read(name, value); }
    void Field(std::string_view name, std::string& value) override { Read(name, value); }
    void Field(std::string_view name, engine::Vec2& value) override {
        // Elements are read with at(), so an array that is too short throws rather than leaving a
        // half-set value; extra elements are ignored.
        if (auto* j = Find(name)) value = {j->at(0).get<float>(), j->at(1).get<float>()};
    }
    void Field(std::string_view name, engine::Vec3& value) override {
        if (auto* j = Find(name))
            value = {j->at(0).get<float>(), j->at(1).get<float>(), j->at(2).get<float>()};
    }
    void Field(std::string_view name, engine::Color& value) override {
        if (auto* j = Find(name)) {
            value = {j->at(0).get<float>(), j->at(1).get<float>(), j->at(2).get<float>(),
                     j->at(3).get<float>()};
        }
    }
    void Field(std::string_view name, std::vector<int>& value) override { Read(name, value); }
    void Field(std::string_view name, std::vector<float>& value) override { Read(name, value); }
    void Field(std::string_view name, std::vector<std::string>& value) override {
        Read(name, value);
    }
    // The result says whether wiring is on at all, not whether this name was found: with a node
    // map given, an absent key leaves node alone and still returns true. A name missing from the
    // map throws std::out_of_range.
    bool Wire(std::string_view name, engine::Node*& node) override {
        if (!_wiring) return false;
        if (auto* j = Find(name)) node = _nodes.at(j->get<std::string>());
        return true;
    }
    // Lists of nodes are left as they are; the answer just matches the single-node overload.
    bool Wire(std::string_view, std::vector<engine::Node*>&) override { return _wiring; }

private:
    const nlohmann::json* Find(std::string_view name) const {
        auto it = _data.find(std::string(name));
        return it == _data.end() ? nullptr : &*it;
    }
    template <class T>
    void Read(std::string_view name, T& value) {
        // A value of the wrong kind, such as text for an int, throws; a fractional number read
        // into an int is cut, so 2.7 becomes 2. Vectors are replaced whole, not appended to.
        if (auto* j = Find(name)) value = j->get<T>();
    }

    nlohmann::json _data;
    std::map<std::string, engine::Node*> _nodes;
    bool _wiring;
};

}  // namespace testing_support
