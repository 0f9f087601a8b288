/*
 * Reads one finger path point from JSON, rejecting anything but an object with the four known
 * keys.
 */
#include "game/tutorial/AreaModel.h"

#include "game/tutorial/GuideJson.h"

namespace Tessaroo {

AreaModel AreaModel::Parse(const nlohmann::json& json, std::string_view source,
                           const std::string& where) {
    GuideJson::ExpectObject(json, source, where);
    GuideJson::CheckKeys(json, {"x", "y", "width", "height"}, source, where);
    AreaModel model;
    // The `false` makes each member optional: GuideJson::Float then leaves the default 0 from the
    // struct in place.
    GuideJson::Float(json, "x", model.x, false, source, where);
    GuideJson::Float(json, "y", model.y, false, source, where);
    GuideJson::Float(json, "width", model.width, false, source, where);
    GuideJson::Float(json, "height", model.height, false, source, where);
    return model;
}

}  // namespace Tessaroo
