#pragma once

#include <functional>
#include <string_view>

namespace Tessaroo {

struct WoodConfig;

// Where the services write their lines: error lines always, debug lines only
// with the debug switch on. Tests swap in their own to read what was written.
struct ServiceLog {
    std::function<void(std::string_view)> error;
    std::function<void(std::string_view)> debug;

    void Error(std::string_view text) const {
        if (error) error(text);
    }
    void Debug(std::string_view text) const {
        if (debug) debug(text);
    }

    // Error lines to stderr; debug lines through the game's debug line.
    static ServiceLog Standard(const WoodConfig& config);
};

}  // namespace Tessaroo
