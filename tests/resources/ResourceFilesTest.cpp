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
#include "game/util/TextFile.h"

using namespace Tessaroo;
namespace fs = std::filesystem;

namespace {

using Problems = std::vector<std::string>;

// Files that name behaviours only the program links (app/), with those
// types. They are not built here; their other types must still exist.
const std::map<std::string, std::set<std::string>> APP_ONLY = {
    {"Scenes/Demo", {"DemoBox"}},
};

const char* const TREE_FOLDERS[] = {"Prefabs", "Scenes"};

std::string Join(const Problems& problems) {
    std::string text;
    for (const std::string& line : problems) text += "\n  " + line;
    return text;
}

// "Prefabs/SettingView" for <root>/Prefabs/SettingView.json.
std::string ResourceName(const fs::path& root, const fs::path& file) {
    fs::path relative = fs::relative(file, root);
    relative.replace_extension();
    return relative.generic_string();
}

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

Problems UnparsableJson(const fs::path& root) {
    Problems problems;
    for (const fs::path& file : JsonFiles(root)) {
        try {
            TextFile::ReadJson(file);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

// Runs one load; its own problems, or the error it threw, each prefixed with the file.
void Check(Problems& problems, const std::string& file, const std::function<Problems()>& load) {
    try {
        for (const std::string& line : load()) problems.push_back(file + ": " + line);
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
}

// The shape catalogue, every piece pool, the difficulty file and the shade
// table, through the game's own loaders and checks.
Problems DataTableProblems(const fs::path& root) {
    engine::App app(engine::AppConfig{.resourceDir = root});
    Problems problems;
    int typeCount = 0;
    Check(problems, "blockType.json", [&] {
        BlockTypeConfig& catalogue = BlockTypeConfig::Instance(app);
        catalogue.ParseType();
        typeCount = catalogue.Catalogue().Count();
        return catalogue.Problems();
    });

    const std::regex poolFile(R"(ideas(\d+)_gameBlockCreatedata\.json)");
    std::set<int> pools;
    for (const fs::path& file : JsonFiles(root / "json")) {
        std::smatch match;
        const std::string name = file.filename().string();
        if (std::regex_match(name, match, poolFile)) pools.insert(std::stoi(match[1].str()));
    }
    if (!pools.contains(1)) {
        problems.push_back(DifficultyBands::PoolResourceName(1) +
                           ": missing; every round starts on pool 1");
    }
    for (int pool : pools) {
        Check(problems, DifficultyBands::PoolResourceName(pool) + ".json", [&] {
            return newDifficultTool::LoadPool(app.GetResources(), pool).Problems(typeCount);
        });
    }
    Check(problems, "DifficultyConfig.json", [&] {
        DifficultyConfig& difficulty = DifficultyConfig::Instance(app);
        difficulty.ParseData();
        return difficulty.Problems(typeCount);
    });
    Check(problems, "blockShader.json", [&] { return WoodShaderConfig::Instance(app).Problems(); });
    return problems;
}

// Behaviour types a node tree names, and the prefabs it builds in place.
void CollectTree(const nlohmann::json& node, std::set<std::string>& types,
                 std::set<std::string>& prefabs) {
    if (!node.is_object()) return;
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
        prefabs.insert(it->get<std::string>());
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const auto& component : *it) {
            if (component.is_object() && component.contains("type") &&
                component["type"].is_string()) {
                types.insert(component["type"].get<std::string>());
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const auto& child : *it) CollectTree(child, types, prefabs);
    }
}

// Every prefab and scene built with the engine's and the game's components.
Problems TreeProblems(const fs::path& root) {
    engine::App app(engine::AppConfig{.resourceDir = root});
    engine::RegisterEngineComponents(app.Registry());
    RegisterGameComponents(app.Registry());
    Problems problems;
    for (const auto& [name, types] : APP_ONLY) {
        if (!app.GetResources().Exists(name)) {
            problems.push_back(name +
                               ": listed as needing app-only types, but there is no such file");
        }
    }
    for (const char* folder : TREE_FOLDERS) {
        for (const fs::path& file : JsonFiles(root / folder)) {
            const std::string name = ResourceName(root, file);
            try {
                if (auto skip = APP_ONLY.find(name); skip != APP_ONLY.end()) {
                    std::set<std::string> types;
                    std::set<std::string> prefabs;
                    CollectTree(TextFile::ReadJson(file), types, prefabs);
                    for (const std::string& type : types) {
                        if (!app.Registry().Has(type) && !skip->second.contains(type)) {
                            problems.push_back(name + ": no component type \"" + type + "\"");
                        }
                    }
                    for (const std::string& prefab : prefabs) {
                        if (!app.GetResources().Exists(prefab)) {
                            problems.push_back(name + ": no prefab \"" + prefab + "\"");
                        }
                    }
                    continue;
                }
                const std::unique_ptr<engine::Node> tree = engine::BuildFile(app, name);
                if (!tree) problems.push_back(name + ": built nothing");
            } catch (const std::exception& e) {
                problems.push_back(name + ": " + e.what());
            }
        }
    }
    return problems;
}

// Every clip under Animations/, read as the animator reads it.
Problems ClipProblems(const fs::path& root) {
    Problems problems;
    for (const fs::path& file : JsonFiles(root / "Animations")) {
        try {
            engine::AnimationClip::FromJson(TextFile::ReadJson(file), file.string());
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

bool Mentions(const Problems& problems, const std::string& text) {
    for (const std::string& line : problems) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(ResourceFiles, EveryJsonFileParses) {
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
    const fs::path root =
        fs::path(::testing::TempDir()) / ("broken_resources_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const fs::path& file : JsonFiles(TESSAROO_RESOURCE_DIR)) {
        const fs::path target = root / fs::relative(file, TESSAROO_RESOURCE_DIR);
        fs::create_directories(target.parent_path());
        fs::copy_file(file, target);
    }
    const auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    };
    const auto edit = [&](const std::string& relative,
                          const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json json = TextFile::ReadJson(root / relative);
        change(json);
        write(relative, json.dump());
    };

    write("Animations/Broken.json", "{\"tracks\": [");
    write("Animations/Backwards.json", R"({"name": "Backwards", "length": -1})");
    edit("blockType.json", [](nlohmann::json& j) {
        for (auto& cell : j["typeList"][7]["coords"])
            cell["coordX"] = cell["coordX"].get<int>() + 20;
    });
    edit("json/ideas2_gameBlockCreatedata.json",
         [](nlohmann::json& j) { j[0]["blockIDs"].push_back(99); });
    write("json/ideas1_gameBlockCreatedata.json", "{}");
    edit("DifficultyConfig.json",
         [](nlohmann::json& j) { j["blockGradeConfig"][0]["blocks"].push_back(77); });
    edit("blockShader.json",
         [](nlohmann::json& j) { j["shaderdata"].push_back(j["shaderdata"][0]); });
    write("Prefabs/BrokenView.json", R"({"name": "BrokenView",
        "components": [{"type": "NoSuchBehaviour"}]})");
    write("Scenes/BrokenScene.json", R"({"name": "BrokenScene",
        "children": [{"name": "Box", "prefab": "Prefabs/NoSuchPrefab"}]})");

    const Problems unparsable = UnparsableJson(root);
    EXPECT_TRUE(Mentions(unparsable, "Animations/Broken.json")) << Join(unparsable);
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

    const Problems trees = TreeProblems(root);
    EXPECT_TRUE(Mentions(trees, "Prefabs/BrokenView: ")) << Join(trees);
    EXPECT_TRUE(Mentions(trees, "NoSuchBehaviour")) << Join(trees);
    EXPECT_TRUE(Mentions(trees, "Scenes/BrokenScene: ")) << Join(trees);
    EXPECT_FALSE(Mentions(trees, "Scenes/Demo")) << "the app-only scene is checked, not built";
    fs::remove_all(root);
}
