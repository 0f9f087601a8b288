#pragma once
#include <filesystem>
namespace engine {
// Placeholder: replaced by resource loading.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}
    const std::filesystem::path& Root() const { return _root; }
private:
    std::filesystem::path _root;
};
}  // namespace engine
