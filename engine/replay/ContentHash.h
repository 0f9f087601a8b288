#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 64-bit fingerprint of bytes, to tell whether two builds, resource folders
// or stores are the same. Not a defence against someone forging a match: it
// catches edits and mix-ups, which is all a replay needs.
class ContentHash {
public:
    void Add(std::string_view bytes);
    // The file's bytes; false when it cannot be read.
    bool AddFile(const std::filesystem::path& file);
    std::uint64_t Value() const { return _state; }
    // Sixteen lowercase hex digits.
    std::string Hex() const;

    static std::string OfText(std::string_view bytes);
    // Every regular file under the folder, in path order, by relative path and content.
    static std::optional<std::string> OfFolder(const std::filesystem::path& folder);
    static std::optional<std::string> OfFile(const std::filesystem::path& file);

private:
    std::uint64_t _state = 0xcbf29ce484222325ull;
};

}  // namespace engine
