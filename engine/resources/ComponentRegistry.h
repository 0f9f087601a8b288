#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// Behaviours by class name, so prefab and scene data can create them. The
// engine registers its own components (RegisterEngineComponents); the game
// adds its classes at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    template <class T>
    void Register(std::string typeName) {
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours can be registered");
        static_assert(std::is_default_constructible_v<T>,
                      "data creates components without arguments");
        Register(std::move(typeName), [] { return std::unique_ptr<Behaviour>(new T()); });
    }
    // Leaves a name that is registered already alone: for the game's lists,
    // which a test and the program may both run.
    template <class T>
    void RegisterOnce(std::string typeName) {
        if (!Has(typeName)) Register<T>(std::move(typeName));
    }
    // Throws std::logic_error for a name taken already: two classes under
    // one name would make the data mean whichever registered last.
    void Register(std::string typeName, Factory factory);

    // nullptr when no class has that name.
    std::unique_ptr<Behaviour> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace engine
