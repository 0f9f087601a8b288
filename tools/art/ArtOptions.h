#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tessaroo::Art {

// The painter's command line.
struct ArtOptions {
    std::string source;
    std::string out;
    std::set<std::string> only;  // empty paints every sprite
    bool list = false;
    bool help = false;

    static std::string Usage();
    // Fills `options` or returns why the command line is wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultSource,
                                            const std::string& defaultOut, ArtOptions& options);
};

}  // namespace Tessaroo::Art
