/*
 * Settles which folder holds the player's data when a DataFolder is built, and removes it on
 * destruction only if it was made here as a temporary one.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Tessaroo {

namespace {

// An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/tessaroo.
std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "tessaroo";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "tessaroo";
    }
    return std::filesystem::current_path() / "tessaroo-data";
}

}  // namespace

DataFolder::DataFolder(const std::string& requested, bool temporaryIfUnset) {
    if (!requested.empty()) {
        _path = requested;
    } else if (temporaryIfUnset) {
        // mkdtemp replaces the six X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaroo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary data folder in " +
                                     std::filesystem::temp_directory_path().string());
        }
        _path = pattern;
        _temporary = true;
    } else {
        _path = UserDataFolder();
    }
}

DataFolder::~DataFolder() {
    if (!_temporary) return;
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Tessaroo
