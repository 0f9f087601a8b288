/*
 * Maps class names to factories, refusing a bad or repeated entry at registration so that Create
 * only has to tell a known name from an unknown one.
 */
#include "engine/resources/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    if (typeName.empty() || !factory)
        throw std::logic_error("component type without name or factory");
    if (_factories.contains(typeName))
        throw std::logic_error("component type registered twice: " + typeName);
    _factories.emplace(std::move(typeName), std::move(factory));
}

std::unique_ptr<Behaviour> ComponentRegistry::Create(std::string_view typeName) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return _factories.find(typeName) != _factories.end();
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(_factories.size());
    for (const auto& entry : _factories) names.push_back(entry.first);
    return names;
}

}  // namespace engine
