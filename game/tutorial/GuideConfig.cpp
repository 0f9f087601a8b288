/*
 * Loads the tutorial script once, on first need, and looks its steps up by number. ParseData turns
 * the raw GuideData into StepData entries, and the other readers call it first, so no caller
 * depends on a start-up order. Problems runs over the same list and reports faults in the content
 * as texts instead of throwing.
 */
#include "game/tutorial/GuideConfig.h"

#include <set>

#include "engine/core/App.h"
#include "game/board/Globals.h"
#include "game/board/ResourceData.h"
#include "game/util/TextEntries.h"

namespace Tessaroo {

namespace {

constexpr int HOLDER_COUNT = 4;
// A tray slot that stays empty; the one negative entry CheckBlocks accepts.
constexpr int EMPTY_HOLDER = -1;

// Empty pieces are kept, so "1,0," gives three entries and a stray comma shows up in the checks.
// The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> entries;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        // Without a further comma the count is larger than the rest of the text, and substr stops
        // at the end.
        entries.push_back(text.substr(begin, comma - begin));
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    return entries;
}

void CheckBoard(const StepData& step, const std::string& name, std::vector<std::string>& out) {
    // A step may leave its board text out; Split would turn an empty text into one empty entry and
    // report it.
    if (step.boardInfo.empty()) return;
    const std::vector<std::string_view> entries = Split(step.boardInfo);
    if (entries.size() != static_cast<std::size_t>(Globals::ROW * Globals::COL)) {
        out.push_back(name + ": boardInfo has " + std::to_string(entries.size()) +
                      " entries, expected " + std::to_string(Globals::ROW * Globals::COL));
    }
    // A wrong count doesn't stop the check, so one run lists every bad entry as well.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k] != "0" && entries[k] != "1") {
            out.push_back(name + ": boardInfo entry " + std::to_string(k) + " is \"" +
                          std::string(entries[k]) + "\", expected 0 or 1");
        }
    }
}

void CheckBlocks(const StepData& step, const std::string& name, int typeCount,
                 std::vector<std::string>& out) {
    if (step.blockInfo.empty()) return;
    const std::vector<std::string_view> entries = Split(step.blockInfo);
    if (entries.size() > static_cast<std::size_t>(HOLDER_COUNT)) {
        out.push_back(name + ": blockInfo has " + std::to_string(entries.size()) +
                      " entries, at most " + std::to_string(HOLDER_COUNT));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<int> type = TextEntries::ParseInt(entries[i]);
        // With typeCount 5 the values -1 to 4 pass; 5, -2 and text that is no integer are
        // reported.
        if (!type || (*type != EMPTY_HOLDER && (*type < 0 || *type >= typeCount))) {
            out.push_back(name + ": blockInfo entry " + std::to_string(i) + " is \"" +
                          std::string(entries[i]) + "\", expected -1 or a type below " +
                          std::to_string(typeCount));
        }
    }
}

}  // namespace

GuideConfig& GuideConfig::Instance(engine::App& app) {
    return app.Extension<GuideConfig>();
}

void GuideConfig::ParseData() {
    if (_data) return;
    // Read into a local first: if this or a conversion below throws, _data stays empty and
    // IsParsed stays false.
    GuideData data = ResourceData::Read(_app.GetResources(), RESOURCE_NAME, GuideData::Parse);
    // Drops steps left by an attempt that threw halfway through the conversion.
    stepDataList.clear();
    stepDataList.reserve(data.guideList.size());
    for (const GuideModel& model : data.guideList) {
        stepDataList.push_back(StepData::FromModel(model));
    }
    // Set last, since _data is the flag that stops later calls from reading again.
    _data = std::move(data);
}

const GuideData& GuideConfig::Data() {
    ParseData();
    return *_data;
}

const std::vector<StepData>& GuideConfig::StepDataList() {
    ParseData();
    return stepDataList;
}

// The pointer leads into stepDataList, which isn't rebuilt after a successful read. With a
// repeated number the first entry in file order wins. Throws like ParseData when the script can't
// be read.
const StepData* GuideConfig::GetStepData(int step) {
    for (const StepData& data : StepDataList()) {
        if (data.step == step) return &data;
    }
    return nullptr;
}

std::vector<std::string> GuideConfig::Problems(int typeCount) {
    std::vector<std::string> out;
    std::set<int> seen;
    for (const StepData& step : StepDataList()) {
        const std::string name = "step " + std::to_string(step.step);
        // insert returns false in `second` when the number is already in the set, so the second
        // and later listings are reported.
        if (!seen.insert(step.step).second) {
            out.push_back(name + ": listed more than once; only the first is used");
        }
        CheckBoard(step, name, out);
        CheckBlocks(step, name, typeCount, out);
        for (const Coord& cell : step.validCoords) {
            if (!cell.OnBoard()) {
                out.push_back(name + ": valid cell (" + std::to_string(cell.x) + ", " +
                              std::to_string(cell.y) + ") is off the board");
            }
        }
        // A nextStep of 0 or below is taken as a wanted end and not reported. The lookup calls
        // ParseData again inside this loop, which is harmless because _data is already set and the
        // list stays as it is.
        if (step.nextStep > 0 && !GetStepData(step.nextStep)) {
            out.push_back(name + ": nextStep " + std::to_string(step.nextStep) +
                          " has no data, so the script would end there");
        }
    }
    return out;
}

}  // namespace Tessaroo
