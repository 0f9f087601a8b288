#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/tutorial/GuideModel.h"

namespace Tessaroo {

// The "GuideConfig" resource: { "guideList": [ steps ] }. The second list
// and the two texts beside it are read for older files; nothing uses them.
struct GuideData {
    static constexpr std::string_view RESOURCE_NAME = "GuideConfig";

    std::vector<GuideModel> guideList;
    std::string boardInfo1;
    std::string blockInfo1;
    std::vector<GuideModel> guideList1;

    // "guideList" is required. Throws DataError naming `source`.
    static GuideData Parse(const nlohmann::json& root, std::string_view source);
};

}  // namespace Tessaroo
