#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/tutorial/AreaModel.h"
#include "game/tutorial/CoordModel.h"

namespace Tessaroo {

// One step of the script as the file writes it.
struct GuideModel {
    int step = 0;           // tutorial steps from 1; hold-box hints 100 + tray slot
    std::string boardInfo;  // the saved round's board text
    std::string blockInfo;  // the saved round's pieces text
    AreaModel area1;        // where the finger drops
    AreaModel area2;        // where it picks up: only x counts
    std::vector<CoordModel> validCoords;
    int nextStep = 0;  // a step without data ends the script

    // Only "step" is required. Throws DataError naming `source` and `where`.
    static GuideModel Parse(const nlohmann::json& json, std::string_view source,
                            const std::string& where);
};

}  // namespace Tessaroo
