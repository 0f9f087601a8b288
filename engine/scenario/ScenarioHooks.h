#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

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
    // Pointer targets named by the game ("NAME ARGS..." where a step takes a
    // target): sets the screen point (engine pixels, y up) or says what is wrong.
    using Target = std::function<std::optional<std::string>(const std::vector<std::string>& args,
                                                            Vec2& screenPoint)>;
    std::map<std::string, Target> targets;

    // The handler registered under `kind`, or null.
    template <class H>
    static const H* Find(const std::map<std::string, H>& table, const std::string& kind) {
        auto it = table.find(kind);
        return it == table.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
