#include "game/dealing/gameBlockCreatedata.h"

#include <nlohmann/json.hpp>

namespace Tessaroo {

void from_json(const nlohmann::json& json, gameBlockCreatedata& band) {
    json.at("ID").get_to(band.ID);
    json.at("minScore").get_to(band.minScore);
    json.at("maxScore").get_to(band.maxScore);
    json.at("blockIDs").get_to(band.blockIDs);
}

void to_json(nlohmann::json& json, const gameBlockCreatedata& band) {
    json = nlohmann::json{{"ID", band.ID},
                          {"minScore", band.minScore},
                          {"maxScore", band.maxScore},
                          {"blockIDs", band.blockIDs}};
}

}  // namespace Tessaroo
