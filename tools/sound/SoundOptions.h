#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/GeneratorOptions.h"

namespace Tessaroo::Sound {

// The synthesizer's command line.
struct SoundOptions : Tools::GeneratorOptions {
    static std::string Usage();
    // Fills `options` or returns why the command line is wrong.
    static std::optional<std::string> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultSource,
                                            const std::string& defaultOut, SoundOptions& options);
};

}  // namespace Tessaroo::Sound
