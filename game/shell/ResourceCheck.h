#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace Tessaroo {

// Every file the game may load after start-up, checked at once: so a broken
// clip or a view missing from the folder stops the program at launch, naming
// the file, instead of leaving a door that never opens or a result that never
// comes. The resource test runs the same checks on the shipped folder.
// Each problem is one line starting with the file it is about.
namespace ResourceCheck {

using Problems = std::vector<std::string>;
// Files naming behaviours that only some programs register, with those types:
// they are read and their other types checked, not built.
using RegisteredElsewhere = std::map<std::string, std::set<std::string>>;

// Every .json file under root that is not JSON at all.
Problems UnparsableJson(const std::filesystem::path& root);
// The shape catalogue, every piece pool, the difficulty file and the shade
// table, through the game's own loaders and checks.
Problems DataTableProblems(const std::filesystem::path& root);
// Every prefab and scene under the app's resource folder, built with its
// registry, the scenes and views the game opens by name among them, and
// every clip their animators name.
Problems TreeProblems(engine::App& app, const RegisteredElsewhere& elsewhere = {});
// Every clip under Animations/, read as the animator reads it.
Problems ClipProblems(const std::filesystem::path& root);
// All of the above; `app` is a scratch app with every behaviour registered.
Problems AllProblems(engine::App& app);

}  // namespace ResourceCheck

}  // namespace Tessaroo
