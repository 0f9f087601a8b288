/*
 * Builds one tutorial step from its JSON object. The object and its keys go through GuideJson
 * first, then the members are read into a model that starts from its defaults, and each nested
 * parser gets `where` extended by its member's name.
 */
#include "game/tutorial/GuideModel.h"

#include <nlohmann/json.hpp>

#include "game/tutorial/GuideJson.h"

namespace Tessaroo {

GuideModel GuideModel::Parse(const nlohmann::json& json, std::string_view source,
                             const std::string& where) {
    GuideJson::ExpectObject(json, source, where);
    GuideJson::CheckKeys(
        json, {"step", "boardInfo", "blockInfo", "area1", "area2", "validCoords", "nextStep"},
        source, where);
    GuideModel model;
    GuideJson::Int(json, "step", model.step, true, source, where);
    GuideJson::Text(json, "boardInfo", model.boardInfo, source, where);
    GuideJson::Text(json, "blockInfo", model.blockInfo, source, where);
    // A missing area is skipped and keeps AreaModel's defaults.
    if (const auto it = json.find("area1"); it != json.end()) {
        model.area1 = AreaModel::Parse(*it, source, where + ".area1");
    }
    if (const auto it = json.find("area2"); it != json.end()) {
        model.area2 = AreaModel::Parse(*it, source, where + ".area2");
    }
    if (const nlohmann::json* coords = GuideJson::Array(json, "validCoords", source, where)) {
        model.validCoords.reserve(coords->size());
        for (std::size_t i = 0; i < coords->size(); ++i) {
            // Indices count from 0, so the third entry is parsed under ".validCoords[2]".
            model.validCoords.push_back(CoordModel::Parse(
                (*coords)[i], source, where + ".validCoords[" + std::to_string(i) + "]"));
        }
    }
    GuideJson::Int(json, "nextStep", model.nextStep, false, source, where);
    return model;
}

}  // namespace Tessaroo
