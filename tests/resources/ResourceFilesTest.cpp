// Loads every file under resources/ the way the game does, so a broken data
// edit fails here, naming the file, rather than in a player's round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/WoodShaderConfig.h"
#include "game/dealing/DifficultyBands.h"
#include "game/dealing/DifficultyConfig.h"
#include "game/dealing/newDifficultTool.h"
#include "game/shell/GameComponents.h"
#include "game/shell/ResourceCheck.h"
#include "game/util/TextFile.h"

using namespace Tessaroo;
namespace fs = std::filesystem;

namespace {

using Problems = ResourceCheck::Problems;

// Files that name behaviours only the program links (app/), with those
// types. They are not built here; their other types must still exist.
const ResourceCheck::RegisteredElsewhere APP_ONLY = {
    {"Scenes/Demo", {"DemoBox"}},
};

// Every problem starts with a line break, so the list begins below the failed expectation rather
// than on the same line.
std::string Join(const Problems& problems) {
    std::string text;
    for (const std::string& line : problems) text += "\n  " + line;
    return text;
}

// Directory order is unspecified, so the result is sorted. A missing folder gives an empty list
// instead of an exception, and callers have to notice that themselves.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

using ResourceCheck::ClipProblems;
using ResourceCheck::DataTableProblems;
using ResourceCheck::UnparsableJson;

// Every prefab and scene built with the engine's and the game's components.
Problems TreeProblems(const fs::path& root) {
    // Each call builds its own App on the given root, so the same check serves the real resources
    // and the damaged copies.
    engine::App app(engine::AppConfig{.resourceDir = root});
    // Registration has to come first: prefabs and scenes name their components by string, and an
    // unregistered type would be reported as a problem.
    engine::RegisterEngineComponents(app.Registry());
    RegisterGameComponents(app.Registry());
    return ResourceCheck::TreeProblems(app, APP_ONLY);
}

// Matches part of a line, so the tests can pin the file name and the telling words without fixing
// the rest of the message.
bool Mentions(const Problems& problems, const std::string& text) {
    for (const std::string& line : problems) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(ResourceFiles, EveryJsonFileParses) {
    // A folder without JSON would give no problems and pass, so a wrong path has to stop the test
    // here.
    ASSERT_FALSE(JsonFiles(TESSAROO_RESOURCE_DIR).empty());
    const Problems problems = UnparsableJson(TESSAROO_RESOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(ResourceFiles, DataTablesLoadThroughTheGameAndPassTheirChecks) {
    const Problems problems = DataTableProblems(TESSAROO_RESOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(ResourceFiles, EveryPrefabAndSceneBuilds) {
    const Problems problems = TreeProblems(TESSAROO_RESOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST(ResourceFiles, EveryAnimationClipReads) {
    const Problems problems = ClipProblems(TESSAROO_RESOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The checks above are only worth having if they fail: a copy of the
// resources with one fault per kind must be caught, each file named.
TEST(ResourceFiles, ABrokenCopyFailsNamingEachBrokenFile) {
    // The process id keeps test runs going on at the same time apart. A folder left under the same
    // name is cleared, since copy_file fails when its target exists.
    const fs::path root =
        fs::path(::testing::TempDir()) / ("broken_resources_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const fs::path& file : JsonFiles(TESSAROO_RESOURCE_DIR)) {
        // Files keep their relative paths, because the loaders look them up by those paths and the
        // expected messages name them.
        const fs::path target = root / fs::relative(file, TESSAROO_RESOURCE_DIR);
        fs::create_directories(target.parent_path());
        fs::copy_file(file, target);
    }
    // Creates the folder if needed and replaces any existing text, so a fault can be a new file or
    // an overwritten one.
    const auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a check reads it.
        std::ofstream(root / relative, std::ios::binary) << text;
    };
    // Changes the parsed data and writes it back, so an edited file stays valid JSON and only the
    // check for its content can object.
    const auto edit = [&](const std::string& relative,
                          const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json json = TextFile::ReadJson(root / relative);
        change(json);
        write(relative, json.dump());
    };

    // The one file here that is not JSON at all: the array and the object are never closed.
    write("Animations/Broken.json", "{\"tracks\": [");
    // Parses well, so the negative length is left for the clip check to find.
    write("Animations/Backwards.json", R"({"name": "Backwards", "length": -1})");
    edit("blockType.json", [](nlohmann::json& j) {
        // Moving every cell of type 7 by 20 keeps the shape but leaves the place of its head cell
        // empty.
        for (auto& cell : j["typeList"][7]["coords"])
            cell["coordX"] = cell["coordX"].get<int>() + 20;
    });
    // Adds a type number to the first band that the block table doesn't have; the message gives
    // both the band's index, 0, and its ID, 1.
    edit("json/ideas2_gameBlockCreatedata.json",
         [](nlohmann::json& j) { j[0]["blockIDs"].push_back(99); });
    // Valid JSON with the wrong root: an object where the table must be an array.
    write("json/ideas1_gameBlockCreatedata.json", "{}");
    edit("DifficultyConfig.json",
         [](nlohmann::json& j) { j["blockGradeConfig"][0]["blocks"].push_back(77); });
    // Repeats the first row, so two rows are identical while each is well formed by itself.
    edit("blockShader.json",
         [](nlohmann::json& j) { j["shaderdata"].push_back(j["shaderdata"][0]); });
    // Tasks 0 to 6 get the same diff, which covers the pool of tasks 0 to 4 that the message
    // names.
    edit("taskType.json", [](nlohmann::json& j) {
        for (int i = 0; i <= 6; ++i) j["taskInGameList"][i]["diff"] = 0;
    });
    // Names a component type that nothing registers, while the scene below names a prefab that has
    // no file. Both show only when the trees are built.
    write("Prefabs/BrokenView.json", R"({"name": "BrokenView",
        "components": [{"type": "NoSuchBehaviour"}]})");
    write("Scenes/BrokenScene.json", R"({"name": "BrokenScene",
        "children": [{"name": "Box", "prefab": "Prefabs/NoSuchPrefab"}]})");

    const Problems unparsable = UnparsableJson(root);
    EXPECT_TRUE(Mentions(unparsable, "Animations/Broken.json")) << Join(unparsable);
    // Exactly one, because every other fault above is well-formed JSON. A second entry would mean
    // that an edit broke the syntax or that a real file doesn't parse.
    EXPECT_EQ(unparsable.size(), 1u) << Join(unparsable);

    const Problems clips = ClipProblems(root);
    EXPECT_TRUE(Mentions(clips, "Animations/Backwards.json")) << Join(clips);

    const Problems tables = DataTableProblems(root);
    EXPECT_TRUE(Mentions(tables, "blockType.json: type 7 lacks its head cell")) << Join(tables);
    EXPECT_TRUE(Mentions(tables, "ideas1_gameBlockCreatedata.json: expected a JSON array"))
        << Join(tables);
    EXPECT_TRUE(Mentions(tables, "ideas2_gameBlockCreatedata.json: band 0 (ID 1) lists type 99"))
        << Join(tables);
    EXPECT_TRUE(Mentions(tables, "DifficultyConfig.json: blockGradeConfig[0].blocks names type 77"))
        << Join(tables);
    EXPECT_TRUE(Mentions(tables, "blockShader.json: row")) << Join(tables);
    EXPECT_TRUE(Mentions(
        tables, "taskType.json: tasks 0 to 4 (the new player's random pool) share one diff"))
        << Join(tables);

    const Problems trees = TreeProblems(root);
    EXPECT_TRUE(Mentions(trees, "Prefabs/BrokenView: ")) << Join(trees);
    EXPECT_TRUE(Mentions(trees, "NoSuchBehaviour")) << Join(trees);
    EXPECT_TRUE(Mentions(trees, "Scenes/BrokenScene: ")) << Join(trees);
    // TreeProblems doesn't register DemoBox, so building this scene would report it. Its absence
    // shows that the APP_ONLY entry applies to the copy too.
    EXPECT_FALSE(Mentions(trees, "Scenes/Demo")) << "the app-only scene is checked, not built";
    // Failed EXPECT lines don't end the test, so the copy is removed even when some of them fail.
    fs::remove_all(root);
}

// A scene that only the program can build is read, not built: the types and
// prefabs it names anywhere in its tree must still be there.
TEST(ResourceFiles, AnAppOnlySceneIsReadForWhatItNamesAtAnyDepth) {
    const fs::path root =
        fs::path(::testing::TempDir()) / ("app_only_scene_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Scenes");
    // The file must be Scenes/Demo, the name APP_ONLY lists. Both faults lie three levels below
    // the root, under Panel and Deep. The bare string among Odd's components must not stop the
    // reading: Gone comes after it and still has to be reported.
    std::ofstream(root / "Scenes/Demo.json") << R"({"name": "Demo", "children": [
        {"name": "Box", "components": [{"type": "DemoBox"}, {"type": "Image"}]},
        {"name": "Panel", "children": [{"name": "Deep", "children": [
            {"name": "Odd", "components": [{"type": "NoSuchType"}, "not a component"]},
            {"name": "Gone", "prefab": "Prefabs/Gone"}]}]}]})";
    const Problems trees = TreeProblems(root);
    EXPECT_TRUE(Mentions(trees, "Scenes/Demo: no component type \"NoSuchType\"")) << Join(trees);
    EXPECT_TRUE(Mentions(trees, "Scenes/Demo: no prefab \"Prefabs/Gone\"")) << Join(trees);
    EXPECT_FALSE(Mentions(trees, "\"DemoBox\"")) << "the program registers it";
    EXPECT_FALSE(Mentions(trees, "\"Image\"")) << "the engine registers it";
    fs::remove_all(root);
}
