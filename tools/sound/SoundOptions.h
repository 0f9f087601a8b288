#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tessaroo::Sound {

// The synthesizer's command line.
struct SoundOptions {
    std::string source;
    std::string out;
    std::set<std::string> only;  // empty renders every sound
    bool list = false;
    bool stats = false;
    bool help = false;

    static std::string Usage();
    // Fills `options` or returns why the command line is wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultSource,
                                            const std::string& defaultOut, SoundOptions& options);
};

}  // namespace Tessaroo::Sound
