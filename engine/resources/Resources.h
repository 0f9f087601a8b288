#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A resource that is missing or not what its reader expected. The message
// names the path and the expectation, e.g.
// "resources/json/ideas1_gameBlockCreatedata.json: expected a JSON array".
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& path, const std::string& expectation)
        : std::runtime_error(path + ": " + expectation), _path(path), _expectation(expectation) {}
    const std::string& Path() const { return _path; }
    const std::string& Expectation() const { return _expectation; }

private:
    std::string _path;
    std::string _expectation;
};

struct JsonAsset;

// Files under the resource folder, addressed the way the game names them:
// a relative path without extension ("json/ideas1_gameBlockCreatedata",
// "Prefabs/SettingView"); the reader tries the extensions it knows.
// Paths that could leave the folder (absolute, "..", backslashes, drive
// letters) are refused with a ResourceError, whoever wrote them.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    ~Resources();

    const std::filesystem::path& Root() const { return _root; }
    // Any known kind of file (text, JSON, picture, sound, font); false for a
    // path that would leave the folder.
    bool Exists(std::string_view path) const;
    // The file a path names; throws ResourceError when none of the extensions exist.
    std::filesystem::path Resolve(std::string_view path,
                                  std::initializer_list<std::string_view> extensions) const;

    // Text assets: .txt, .json or an exact file name.
    std::string LoadText(std::string_view path);
    // Parsed once and cached; throws ResourceError when missing or malformed.
    const nlohmann::json& LoadJson(std::string_view path);
    // The same, with the file name for messages about its content.
    const JsonAsset& LoadJsonAsset(std::string_view path);

private:
    std::optional<std::filesystem::path> Find(
        std::string_view path, std::initializer_list<std::string_view> extensions) const;

    std::filesystem::path _root;
    // Behind pointers so this header needs only the JSON declarations.
    std::map<std::string, std::unique_ptr<JsonAsset>, std::less<>> _jsonCache;
};

}  // namespace engine
