/*
 * Runs the game's data files through the game's own loaders and gathers the faults as lines of
 * text. AllProblems is the full pass: the syntax of the JSON files first and, only when that finds
 * nothing, the data tables, the prefab and scene trees, and the clips. DataTableProblems makes its
 * own app on the folder, while TreeProblems needs the caller's app, whose registry decides which
 * component types are known. Exceptions from the loaders are caught file by file or table by
 * table, so one fault does not hide the next.
 */
#include "game/shell/ResourceCheck.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TreeWalk.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/WoodShaderConfig.h"
#include "game/dealing/DifficultyBands.h"
#include "game/dealing/DifficultyConfig.h"
#include "game/dealing/newDifficultTool.h"
#include "game/rewards/AchieveManager.h"
#include "game/rewards/TaskManager.h"
#include "game/shell/UIPaths.h"
#include "game/util/TextFile.h"

namespace Tessaroo::ResourceCheck {

namespace {

namespace fs = std::filesystem;

const char* const TREE_FOLDERS[] = {"Prefabs", "Scenes"};
// Loaded by name: the start, the round and the home screen.
const char* const SCENES[] = {"Scenes/Loading", "Scenes/Game", "Scenes/Home"};
// Views the round and the shell open themselves; the others belong to
// features that plug in through hooks and bring their templates along.
constexpr UIType VIEWS[] = {UIType::SettingView,      UIType::RateView,
                            UIType::FeedbackView,     UIType::ThxView,
                            UIType::QuitView,         UIType::GameOverView,
                            UIType::ReviveView,       UIType::NewReviveView,
                            UIType::UpdateRewardView, UIType::GameOverChallengeView,
                            UIType::TipView};

// "Prefabs/SettingView" for <root>/Prefabs/SettingView.json.
std::string ResourceName(const fs::path& root, const fs::path& file) {
    // The name has no extension and uses forward slashes on every platform, because it is compared
    // with the keys of the elsewhere list and passed to the resource loader.
    fs::path relative = fs::relative(file, root);
    relative.replace_extension();
    return relative.generic_string();
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that does not exist gives an empty list, not an error, so a root without Animations
    // has no clips to check.
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the report in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Runs one load; its own problems, or the error it threw, each prefixed with the file.
void Check(Problems& problems, const std::string& file, const std::function<Problems()>& load) {
    try {
        for (const std::string& line : load()) problems.push_back(file + ": " + line);
    } catch (const std::exception& e) {
        // The message goes in as it was thrown; only the lines that load returns get the file
        // prefix.
        problems.push_back(e.what());
    }
}

// Behaviour types a node tree names, and the prefabs it builds in place.
void CollectTree(const nlohmann::json& tree, std::set<std::string>& types,
                 std::set<std::string>& prefabs) {
    // The sets drop repeats, so a type used by many nodes is reported once for the file. A prefab
    // or type value that is not a string is passed over here.
    engine::ForEachTreeNode(tree, [&](const nlohmann::json& node) {
        if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
            prefabs.insert(it->get<std::string>());
        }
        engine::ForEachComponent(node, [&](const nlohmann::json& component) {
            if (auto it = component.find("type"); it != component.end() && it->is_string()) {
                types.insert(it->get<std::string>());
            }
        });
    });
}

// The clips every animator of a built tree names, read as its Awake reads them.
void CheckClipsOf(engine::App& app, const engine::Node& node, const std::string& name,
                  std::set<std::string>& checked, Problems& problems) {
    if (const auto* animator = node.GetComponent<engine::Animator>()) {
        for (const std::string& path : animator->ClipPaths()) {
            // A path shared by several animators is read once, and a fault in it is reported under
            // the first tree and node that names it.
            if (!checked.insert(path).second) continue;
            try {
                const engine::JsonAsset& asset = app.GetResources().LoadJsonAsset(path);
                // A throwaway animator does the reading, so the one in the built tree is not
                // changed by the check.
                engine::Animator reader;
                reader.LoadClips(asset.value, asset.file);
            } catch (const std::exception& e) {
                problems.push_back(name + ": node \"" + node.Path() + "\": " + e.what());
            }
        }
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        CheckClipsOf(app, *node.Child(i), name, checked, problems);
    }
}

}  // namespace

Problems UnparsableJson(const fs::path& root) {
    Problems problems;
    for (const fs::path& file : JsonFiles(root)) {
        try {
            // The parsed value is dropped; only an exception matters here.
            TextFile::ReadJson(file);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

Problems DataTableProblems(const fs::path& root) {
    engine::App app(engine::AppConfig{.resourceDir = root});
    Problems problems;
    int typeCount = 0;
    Check(problems, "blockType.json", [&] {
        BlockTypeConfig& catalogue = BlockTypeConfig::Instance(app);
        catalogue.ParseType();
        // The pool and difficulty checks below are given this count, so the catalogue has to be
        // read first. If it throws, they still run, with a count of 0.
        typeCount = catalogue.Catalogue().Count();
        return catalogue.Problems();
    });

    const std::regex poolFile(R"(ideas(\d+)_gameBlockCreatedata\.json)");
    std::set<int> pools;
    for (const fs::path& file : JsonFiles(root / "json")) {
        std::smatch match;
        const std::string name = file.filename().string();
        // Five digits at most keep std::stoi within the range of int:
        // "ideas12_gameBlockCreatedata.json" adds pool 12, while a six-digit number is ignored.
        // The set holds each pool once, in ascending order, even if two file names spell the same
        // number, such as 1 and 01.
        if (std::regex_match(name, match, poolFile) && match[1].length() < 6) {
            pools.insert(std::stoi(match[1].str()));
        }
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
    // The task table checks itself as it loads: a fault is the error it throws.
    Check(problems, "taskType.json", [&] {
        TaskManager::Instance(app).LoadTaskData();
        return Problems{};
    });
    Check(problems, "achieveType.json", [&] {
        AchieveManager::Instance(app).LoadAchieveData();
        return Problems{};
    });
    return problems;
}

Problems TreeProblems(engine::App& app, const RegisteredElsewhere& elsewhere) {
    const fs::path& root = app.GetResources().Root();
    Problems problems;
    // The loop over the files looks into this list only for files it finds, so an entry whose file
    // is gone would go unnoticed without this step.
    for (const auto& [name, types] : elsewhere) {
        if (!app.GetResources().Exists(name)) {
            problems.push_back(name + ": listed as needing other types, but there is no such file");
        }
    }
    for (const char* scene : SCENES) {
        if (!app.GetResources().Exists(scene)) problems.push_back(std::string(scene) + ": missing");
    }
    for (UIType view : VIEWS) {
        const auto path = UIPath(view);
        // A view for which UIPath gives no path is passed over, not reported.
        if (path && !app.GetResources().Exists(*path)) {
            problems.push_back(std::string(*path) + ": missing (the view " + UITypeName(view) +
                               ")");
        }
    }
    // Shared by the trees of both folders, so a clip that ten prefabs name is still read only
    // once.
    std::set<std::string> checkedClips;
    for (const char* folder : TREE_FOLDERS) {
        for (const fs::path& file : JsonFiles(root / folder)) {
            const std::string name = ResourceName(root, file);
            try {
                // A listed file is read as plain JSON. A type in it passes when the registry has
                // it or the file's own entry lists it; the prefabs it names are checked only for
                // being there.
                if (auto skip = elsewhere.find(name); skip != elsewhere.end()) {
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
                    // Nothing was built, so there are no animators to ask for clips; those under
                    // Animations are still read by ClipProblems.
                    continue;
                }
                const std::unique_ptr<engine::Node> tree = engine::BuildFile(app, name);
                if (!tree) {
                    problems.push_back(name + ": built nothing");
                    continue;
                }
                CheckClipsOf(app, *tree, name, checkedClips, problems);
            } catch (const std::exception& e) {
                // Caught inside the loop so that the remaining trees are still checked after a
                // faulty one.
                problems.push_back(name + ": " + e.what());
            }
        }
    }
    return problems;
}

Problems ClipProblems(const fs::path& root) {
    Problems problems;
    // This also reaches clips that no animator names, which the walk through the built trees
    // cannot find.
    for (const fs::path& file : JsonFiles(root / "Animations")) {
        try {
            engine::AnimationClip::FromJson(TextFile::ReadJson(file), file.string());
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

Problems AllProblems(engine::App& app) {
    const fs::path& root = app.GetResources().Root();
    Problems problems = UnparsableJson(root);
    // A file that is not JSON would only be reported again by every reader of it.
    if (!problems.empty()) return problems;
    // The calls in the braces run from left to right, and their lines are joined in that order.
    // TreeProblems gets no elsewhere list here, so it tries to build each tree, and the app needs
    // all their component types registered.
    for (Problems more : {DataTableProblems(root), TreeProblems(app), ClipProblems(root)}) {
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}

}  // namespace Tessaroo::ResourceCheck
