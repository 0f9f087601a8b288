#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

// What a behaviour shows of itself to prefab data. A behaviour lists its
// fields once, in DescribeFields; the prefab loader calls it with a reader
// that fills plain values from the component's JSON, then, when the whole
// tree exists, with a wirer that resolves node paths (relative to the root of
// the prefab or scene file) into nodes and components. A field absent from
// the data keeps its value.
class FieldSet {
public:
    virtual ~FieldSet() = default;

    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vec2& value) = 0;
    virtual void Field(std::string_view name, Vec3& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, std::vector<int>& value) = 0;
    virtual void Field(std::string_view name, std::vector<float>& value) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;

    // True when this pass wires references (the value pass answers false and
    // leaves the field alone).
    virtual bool Wire(std::string_view name, Node*& node) = 0;
    virtual bool Wire(std::string_view name, std::vector<Node*>& nodes) = 0;

    template <class T>
    void Wire(std::string_view name, T*& component) {
        Node* node = nullptr;
        if (!Wire(name, node)) return;
        component = node ? node->GetComponent<T>() : nullptr;
        if (node && !component) MissingComponent(name, *node, typeid(T).name());
    }
    template <class T>
    void Wire(std::string_view name, std::vector<T*>& components) {
        std::vector<Node*> nodes;
        if (!Wire(name, nodes)) return;
        components.clear();
        for (Node* n : nodes) {
            components.push_back(n ? n->GetComponent<T>() : nullptr);
            if (n && !components.back()) MissingComponent(name, *n, typeid(T).name());
        }
    }

protected:
    // A wired node lacks the component the field points at; the wirer
    // reports it (typeName is the compiler's name of the class).
    virtual void MissingComponent(std::string_view /*name*/, Node& /*node*/,
                                  const char* /*typeName*/) {}
};

}  // namespace engine
