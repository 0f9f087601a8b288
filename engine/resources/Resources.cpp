/*
 * Maps resource paths to files below one root folder and loads them as text or JSON. Find checks
 * the path and tries the extensions, Resolve turns a miss into an error, and the loaders build on
 * Resolve. Parsed JSON is kept in _jsonCache and handed out by reference, while text is read again
 * on each call.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/resources/JsonAsset.h"

namespace engine {

namespace {

constexpr std::string_view OUTSIDE_ROOT =
    "expected a relative path inside the resource folder ('/' separators, no '..')";

// Lexical check only: resource paths come from data files, and a data file
// must not be able to read what lies beside the game.
bool StaysInside(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Compares whole segments: "a/../b" is refused, "a..b" is allowed.
        if (path.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

bool IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error_code overload an unreadable path counts as no file instead of throwing.
    return std::filesystem::is_regular_file(file, ec);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError(file.string(), "expected a readable file");
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

Resources::~Resources() = default;

std::optional<std::filesystem::path> Resources::Find(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
    if (!StaysInside(path)) throw ResourceError(std::string(path), std::string(OUTSIDE_ROOT));
    const std::filesystem::path exact = _root / std::filesystem::path(path);
    // Extensions go before the exact name, in the order given. += appends to the text, so
    // "board.v2" becomes "board.v2.json" and keeps its ".v2".
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = exact;
        candidate += std::filesystem::path(ext);
        if (IsFile(candidate)) return candidate;
    }
    if (IsFile(exact)) return exact;
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    // Find throws for such a path, so it is tested here first to answer false.
    if (!StaysInside(path)) return false;
    return Find(path, {".json", ".txt", ".png", ".wav", ".ogg", ".ttf"}).has_value();
}

std::filesystem::path Resources::Resolve(std::string_view path,
                                         std::initializer_list<std::string_view> extensions) const {
    if (auto file = Find(path, extensions)) return *file;
    std::string tried;
    for (std::string_view ext : extensions) {
        tried += ext;
        tried += ", ";
    }
    throw ResourceError((_root / std::filesystem::path(path)).string(),
                        "no such resource (tried " + tried + "exact name)");
}

std::string Resources::LoadText(std::string_view path) {
    // Prefers .txt where LoadJsonAsset prefers .json, so one path can lead the two to different
    // files.
    return ReadFile(Resolve(path, {".txt", ".json"}));
}

const nlohmann::json& Resources::LoadJson(std::string_view path) {
    return LoadJsonAsset(path).value;
}

const JsonAsset& Resources::LoadJsonAsset(std::string_view path) {
    // The key is the path as requested, so "Cell" and "Cell.json" are parsed and stored
    // separately.
    if (auto it = _jsonCache.find(path); it != _jsonCache.end()) return *it->second;
    const std::filesystem::path file = Resolve(path, {".json", ".txt"});
    auto asset = std::make_unique<JsonAsset>(JsonAsset{file.string(), {}});
    const std::string text = ReadFile(file);
    try {
        // A parse failure throws before the emplace, so a broken file is not cached and the next
        // call reads it again.
        asset->value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(asset->file, std::string("expected JSON: ") + e.what());
    }
    // The asset lives behind a pointer, so references handed out earlier stay valid as the cache
    // grows; PrefabBuilder keeps such addresses during a build.
    return *_jsonCache.emplace(std::string(path), std::move(asset)).first->second;
}

}  // namespace engine
