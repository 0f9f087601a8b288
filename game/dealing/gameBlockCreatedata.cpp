/*
 * Converts one score band to and from a JSON object through the two free functions nlohmann finds
 * by argument-dependent lookup, so both must stay in the struct's namespace and use the same four
 * member names.
 */
#include "game/dealing/gameBlockCreatedata.h"

#include <nlohmann/json.hpp>

#include "game/util/JsonNumbers.h"

namespace Tessaroo {

void from_json(const nlohmann::json& json, gameBlockCreatedata& band) {
    JsonNumbers::Get(json, "ID", band.ID);
    JsonNumbers::Get(json, "minScore", band.minScore);
    JsonNumbers::Get(json, "maxScore", band.maxScore);
    JsonNumbers::Get(json, "blockIDs", band.blockIDs);
}

void to_json(nlohmann::json& json, const gameBlockCreatedata& band) {
    json = nlohmann::json{{"ID", band.ID},
                          {"minScore", band.minScore},
                          {"maxScore", band.maxScore},
                          {"blockIDs", band.blockIDs}};
}

}  // namespace Tessaroo
