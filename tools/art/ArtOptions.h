#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/GeneratorOptions.h"

namespace Tessaroo::Art {

// The painter's command line.
struct ArtOptions : Tools::GeneratorOptions {
    static std::string Usage();
    // Fills `options` or returns why the command line is wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultSource,
                                            const std::string& defaultOut, ArtOptions& options);
};

}  // namespace Tessaroo::Art
