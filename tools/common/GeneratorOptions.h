#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Tessaroo::Tools {

// The command line the asset generators share: a source file, an output
// folder, an optional subset of names and a listing mode.
struct GeneratorOptions {
    std::string source;
    std::string out;
    std::set<std::string> only;  // empty makes everything
    bool list = false;
    bool stats = false;  // only where the tool accepts --stats
    bool help = false;
};

// What differs between the tools' command lines.
struct GeneratorFlags {
    std::string_view itemName;  // "sprite", "sound": for messages
    bool acceptsStats = false;
};

// Fills `options` (from the defaults, then the arguments) or answers why the
// command line is wrong.
std::optional<std::string> ParseGeneratorOptions(const std::vector<std::string>& args,
                                                 const std::string& defaultSource,
                                                 const std::string& defaultOut,
                                                 const GeneratorFlags& flags,
                                                 GeneratorOptions& options);

}  // namespace Tessaroo::Tools
