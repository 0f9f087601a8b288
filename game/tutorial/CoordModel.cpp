/*
 * Reads one board cell from JSON, passing `true` for both coordinates so that a missing one is a
 * fault instead of silently meaning row or column 0.
 */
#include "game/tutorial/CoordModel.h"

#include "game/tutorial/GuideJson.h"

namespace Tessaroo {

CoordModel CoordModel::Parse(const nlohmann::json& json, std::string_view source,
                             const std::string& where) {
    GuideJson::ExpectObject(json, source, where);
    GuideJson::CheckKeys(json, {"coordX", "coordY"}, source, where);
    CoordModel model;
    GuideJson::Int(json, "coordX", model.coordX, true, source, where);
    GuideJson::Int(json, "coordY", model.coordY, true, source, where);
    return model;
}

}  // namespace Tessaroo
