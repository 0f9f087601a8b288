#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/Coord.h"
#include "game/tutorial/GuideModel.h"

namespace Tessaroo {

// One step as the driver uses it. The areas keep the file's numbers: x and
// y are the finger's point in the driver's local space, not a corner.
struct StepData {
    int step = 0;
    std::string boardInfo;
    std::string blockInfo;
    engine::Rect area1;
    engine::Rect area2;
    std::vector<Coord> validCoords;
    int nextStep = 0;

    static StepData FromModel(const GuideModel& model);
};

}  // namespace Tessaroo
