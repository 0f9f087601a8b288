#pragma once

#include <functional>
#include <string_view>

namespace engine {
class App;
}  // namespace engine

namespace Tessaroo {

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

    // Error lines to the app's log; debug lines through the game's debug line.
    static ServiceLog Standard(engine::App& app);
};

}  // namespace Tessaroo
