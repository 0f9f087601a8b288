#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tutorial/GuideData.h"
#include "game/tutorial/StepData.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The app's one tutorial script, read from the "GuideConfig" resource.
// ParseData is the start-up step; a reader that comes first reads the file
// itself, so a scene started on its own still has its steps.
class GuideConfig {
public:
    static constexpr std::string_view RESOURCE_NAME = GuideData::RESOURCE_NAME;

    explicit GuideConfig(engine::App& app) : _app(app) {}
    GuideConfig(const GuideConfig&) = delete;
    GuideConfig& operator=(const GuideConfig&) = delete;

    static GuideConfig& Instance(engine::App& app);

    // Reads the file the first time; later calls keep what was read. A
    // missing or malformed file throws engine::ResourceError naming it and
    // leaves the script unread, so a later call tries again.
    void ParseData();
    bool IsParsed() const { return _data.has_value(); }
    const GuideData& Data();
    // Every step in file order.
    const std::vector<StepData>& StepDataList();

    // The first step with that number; null when there is none.
    const StepData* GetStepData(int step);

    // Faults the reader lets through: board and pieces texts that are not in
    // the saved round's format, types outside 0..typeCount-1, cells off the
    // board, repeated step numbers, a nextStep naming a step that is not there.
    std::vector<std::string> Problems(int typeCount);

private:
    engine::App& _app;
    std::optional<GuideData> _data;
    std::vector<StepData> stepDataList;
};

}  // namespace Tessaroo
