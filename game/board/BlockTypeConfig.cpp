/*
 * Loads the shape catalogue from its resource on first use and keeps it, so later reads return the
 * same object.
 */
#include "game/board/BlockTypeConfig.h"

#include "engine/core/App.h"
#include "game/board/CatalogueChecks.h"
#include "game/board/ResourceData.h"

namespace Tessaroo {

BlockTypeConfig& BlockTypeConfig::Instance(engine::App& app) {
    return app.Extension<BlockTypeConfig>();
}

void BlockTypeConfig::ParseType() {
    if (_catalogue) {
        return;
    }
    _catalogue = ResourceData::Read(_app.GetResources(), RESOURCE_NAME, ShapeCatalogue::Parse);
}

const ShapeCatalogue& BlockTypeConfig::Catalogue() {
    ParseType();
    // ParseType has either filled the optional or thrown by now, so there is a value here.
    return *_catalogue;
}

std::vector<std::string> BlockTypeConfig::Problems() {
    return CatalogueChecks::Problems(Catalogue());
}

}  // namespace Tessaroo
