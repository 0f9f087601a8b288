#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Named settings of the app's simulated services that a scenario script may
// turn ("knob NAME VALUE"), each added by the part that owns it. A turn
// answers nothing when it took the value, else what was wrong with it.
// One per app: app.Extension<ScenarioKnobs>().
class ScenarioKnobs {
public:
    using Turn = std::function<std::optional<std::string>(const std::string& value)>;

    void Add(const std::string& name, Turn turn) { _knobs[name] = std::move(turn); }

    std::optional<std::string> Set(const std::string& name, const std::string& value) const {
        const auto found = _knobs.find(name);
        if (found == _knobs.end()) return "no knob named " + name;
        return found->second(value);
    }

private:
    std::map<std::string, Turn> _knobs;
};

}  // namespace engine
