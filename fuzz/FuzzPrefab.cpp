// The prefab and scene builder on any JSON node tree: built, or refused with
// a ResourceError naming the file and node. Nested "prefab" entries resolve
// inside an empty resource folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace {

engine::App& FuzzApp() {
    static engine::App* app = [] {
        auto* made = new engine::App(engine::AppConfig{
            .resourceDir = std::filesystem::temp_directory_path() / "tessaroo-fuzz-empty"});
        engine::RegisterEngineComponents(made->Registry());
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) return 0;
    try {
        std::unique_ptr<engine::Node> built = engine::Build(FuzzApp(), tree, "Prefabs/Fuzz");
    } catch (const engine::ResourceError&) {
    }
    return 0;
}
