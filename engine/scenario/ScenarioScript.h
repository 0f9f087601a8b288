#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One line of a scenario script, already split into words (a quoted word
// keeps its spaces).
struct ScenarioStep {
    int line = 0;
    std::string source;              // the line as written, for messages
    std::vector<std::string> words;  // words[0] is the step kind
};

// A plain-text script: one step a line, '#' starts a comment.
struct ScenarioScript {
    std::string name;
    std::vector<ScenarioStep> steps;

    // Throws std::runtime_error naming the file and line for a script that cannot be read.
    // Throws std::runtime_error naming the file when it cannot be read or is
    // larger than MAX_SIZE.
    static ScenarioScript Load(const std::filesystem::path& file);
    static constexpr std::size_t MAX_SIZE = 1024 * 1024;
    static ScenarioScript Parse(const std::string& text, std::string name);
};

}  // namespace engine
