#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tessaroo {

enum class SimBotKind { Greedy, Random };

// The simulator's command line.
struct SimOptions {
    int pool = 1;  // piece-pool file; 0 deals the score-widened type range
    long long rounds = 0;
    std::uint64_t seed = 0;
    SimBotKind bot = SimBotKind::Greedy;
    std::string resources;
    long long maxDrops = 100000;  // a round this long is stopped and counted as capped
    int payDrops = 1;             // drops that fall in a task's 2 s payment and count for nothing
    bool help = false;

    static std::string Usage();
    // Fills `options` or returns the reason the command line is wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultResources,
                                            SimOptions& options);
};

}  // namespace Tessaroo
