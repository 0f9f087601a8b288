/*
 * Holds the difficulty values and the piece-pool tool as two optionals, each filled by its first
 * reader and kept from then on. Problems goes through Data, so a check can be what first reads the
 * file, and can throw for it.
 */
#include "game/dealing/DifficultyConfig.h"

#include "engine/core/App.h"
#include "game/board/ResourceData.h"

namespace Tessaroo {

namespace {

// Appends one report per offending entry, so a type listed twice is reported twice.
void CheckTypes(const std::vector<int>& types, const std::string& where, int typeCount,
                std::vector<std::string>& problems) {
    for (int type : types) {
        if (type < 0 || type >= typeCount) {
            problems.push_back(where + " names type " + std::to_string(type) +
                               ", outside the catalogue");
        }
    }
}

}  // namespace

DifficultyConfig& DifficultyConfig::Instance(engine::App& app) {
    return app.Extension<DifficultyConfig>();
}

void DifficultyConfig::ParseData() {
    if (_data) {
        return;
    }
    // Assigned only once Read has returned, so a failed read leaves _data empty and the next call
    // tries again.
    _data = ResourceData::Read(_app.GetResources(), RESOURCE_NAME, DiffData::Parse);
}

const DiffData& DifficultyConfig::Data() {
    ParseData();
    return *_data;
}

newDifficultTool& DifficultyConfig::DiffTool() {
    if (!_diffTool) {
        _diffTool.emplace(_app.GetResources(), _app.Extension<WoodConfig>());
    }
    return *_diffTool;
}

std::vector<std::string> DifficultyConfig::Problems(int typeCount) {
    std::vector<std::string> problems;
    const std::vector<DiffItem>& grades = Data().blockGradeConfig;
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const std::string where = "blockGradeConfig[" + std::to_string(i) + "]";
        CheckTypes(grades[i].blocks, where + ".blocks", typeCount, problems);
        CheckTypes(grades[i].removes, where + ".removes", typeCount, problems);
    }
    return problems;
}

}  // namespace Tessaroo
