/*
 * Converts a parsed GuideModel into the StepData the driver uses, copying numbers and texts and
 * turning areas and coordinates into engine and board types. The result owns its copies, so the
 * model may be dropped afterwards.
 */
#include "game/tutorial/StepData.h"

namespace Tessaroo {

namespace {

engine::Rect ToRect(const AreaModel& area) {
    return {area.x, area.y, area.width, area.height};
}

}  // namespace

StepData StepData::FromModel(const GuideModel& model) {
    StepData data;
    data.step = model.step;
    data.boardInfo = model.boardInfo;
    data.blockInfo = model.blockInfo;
    data.area1 = ToRect(model.area1);
    data.area2 = ToRect(model.area2);
    data.validCoords.reserve(model.validCoords.size());
    for (const CoordModel& coord : model.validCoords) {
        data.validCoords.push_back({coord.coordX, coord.coordY});
    }
    data.nextStep = model.nextStep;
    return data;
}

}  // namespace Tessaroo
