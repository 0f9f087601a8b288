/*
 * Turns the root of the tutorial script into GuideData, with GuideJson doing the strict reads and
 * GuideModel::Parse each step. The older members are optional, but when present they are checked
 * as strictly as the rest, so a fault in them rejects the whole script.
 */
#include "game/tutorial/GuideData.h"

#include <nlohmann/json.hpp>

#include "game/tutorial/GuideJson.h"
#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

std::vector<GuideModel> ReadList(const nlohmann::json& list, std::string_view source,
                                 const std::string& name) {
    std::vector<GuideModel> models;
    models.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index becomes part of the place in error texts: the third step is "guideList[2]".
        models.push_back(GuideModel::Parse(list[i], source, name + "[" + std::to_string(i) + "]"));
    }
    return models;
}

}  // namespace

GuideData GuideData::Parse(const nlohmann::json& root, std::string_view source) {
    GuideJson::ExpectObject(root, source, "root");
    GuideJson::CheckKeys(root, {"guideList", "boardInfo1", "blockInfo1", "guideList1"}, source,
                         "root");
    GuideData data;
    const nlohmann::json* steps = GuideJson::Array(root, "guideList", source, "root");
    // Array returns null only for a missing member; one of another type has already thrown there.
    if (!steps) throw DataError(source, "root: missing \"guideList\"");
    data.guideList = ReadList(*steps, source, "guideList");
    GuideJson::Text(root, "boardInfo1", data.boardInfo1, source, "root");
    GuideJson::Text(root, "blockInfo1", data.blockInfo1, source, "root");
    if (const nlohmann::json* old = GuideJson::Array(root, "guideList1", source, "root")) {
        data.guideList1 = ReadList(*old, source, "guideList1");
    }
    return data;
}

}  // namespace Tessaroo
