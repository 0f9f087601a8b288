#pragma once
namespace engine {
// Placeholder: replaced by the class registry.
class ComponentRegistry {};
}  // namespace engine
