#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeData.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The app's one shape catalogue. It starts empty; ParseType fills it from the
// "blockType" resource once, as a start-up step. Readers that come before
// that step fill it themselves, so a scene started on its own still deals.
class BlockTypeConfig {
public:
    static constexpr std::string_view RESOURCE_NAME = ShapeCatalogue::RESOURCE_NAME;

    explicit BlockTypeConfig(engine::App& app) : _app(app) {}
    BlockTypeConfig(const BlockTypeConfig&) = delete;
    BlockTypeConfig& operator=(const BlockTypeConfig&) = delete;

    static BlockTypeConfig& Instance(engine::App& app);

    // Reads the resource the first time; later calls keep what was read.
    // A missing or malformed file throws engine::ResourceError naming it, and
    // leaves the catalogue empty so a later call tries again.
    void ParseType();
    bool IsParsed() const { return _catalogue.has_value(); }

    const ShapeCatalogue& Catalogue();
    const std::vector<TypeData>& DataList() { return Catalogue().DataList(); }
    // A copy of entry `type`; nothing outside the catalogue.
    std::optional<TypeData> GetTypeData(int type) { return Catalogue().GetTypeData(type); }

    // Faults of the data that the reader lets through (CatalogueChecks).
    std::vector<std::string> Problems();

private:
    engine::App& _app;
    std::optional<ShapeCatalogue> _catalogue;
};

}  // namespace Tessaroo
