#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Steps and expectations the game adds to scenario scripts, beside the
// runner's own. One per app: app.Extension<ScenarioHooks>(). A handler gets
// the words after the step's kind ("KIND ARGS..." or "expect KIND ARGS...")
// and returns what went wrong, or nothing when the step passed. Steps run no
// frame of their own: the script's next wait does.
struct ScenarioHooks {
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;
    std::map<std::string, Handler> steps;
    std::map<std::string, Handler> expectations;

    // The handler registered under `kind`, or null.
    static const Handler* Find(const std::map<std::string, Handler>& table,
                               const std::string& kind) {
        auto it = table.find(kind);
        return it == table.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
