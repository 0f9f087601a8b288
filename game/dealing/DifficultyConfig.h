#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/dealing/DiffData.h"
#include "game/dealing/newDifficultTool.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The app's one difficulty object: the values of the "DifficultyConfig"
// resource and the piece-pool tool. Both are read once; ParseData is the
// start-up step, and a reader that comes first reads the file itself.
class DifficultyConfig {
public:
    static constexpr std::string_view RESOURCE_NAME = DiffData::RESOURCE_NAME;

    explicit DifficultyConfig(engine::App& app) : _app(app) {}
    DifficultyConfig(const DifficultyConfig&) = delete;
    DifficultyConfig& operator=(const DifficultyConfig&) = delete;

    static DifficultyConfig& Instance(engine::App& app);

    // Reads the file the first time; throws engine::ResourceError naming it.
    void ParseData();
    bool IsParsed() const { return _data.has_value(); }
    // baseScore, increaseScore, baseBlock and blockGradeConfig. No dealing
    // rule reads them.
    const DiffData& Data();

    // Made on first use, loading the pool WoodConfig::diffConfigType names
    // (the app's WoodConfig).
    newDifficultTool& DiffTool();

    // Grade lists naming types outside 0..typeCount-1.
    std::vector<std::string> Problems(int typeCount);

private:
    engine::App& _app;
    std::optional<DiffData> _data;
    std::optional<newDifficultTool> _diffTool;
};

}  // namespace Tessaroo
