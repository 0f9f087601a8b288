#pragma once

#include <filesystem>
#include <string>

namespace Tessaroo {

// Where the player's progress lives: the folder given on the command line,
// else the user's data folder. A scenario run without a folder gets a fresh
// temporary one that is removed afterwards, so every script starts as a new player.
class DataFolder {
public:
    DataFolder(const std::string& requested, bool temporaryIfUnset);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path StoreFile() const { return _path / "tessaroo.db"; }

private:
    std::filesystem::path _path;
    bool _temporary = false;
};

}  // namespace Tessaroo
