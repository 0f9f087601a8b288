/*
 * Turns an argument list into GeneratorOptions in one pass from left to right. Flags that need a
 * value take the next argument through a small lambda, and the first mistake ends the pass with a
 * message. An empty result means the options are ready to use.
 */
#include "tools/common/GeneratorOptions.h"

#include <sstream>

namespace Tessaroo::Tools {

std::optional<std::string> ParseGeneratorOptions(const std::vector<std::string>& args,
                                                 const std::string& defaultSource,
                                                 const std::string& defaultOut,
                                                 const GeneratorFlags& flags,
                                                 GeneratorOptions& options) {
    options = GeneratorOptions();
    options.source = defaultSource;
    options.out = defaultOut;
    const std::string needNames = "--only needs " + std::string(flags.itemName) + " names";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Advances the loop's own index, so the value taken is not read again as a flag.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after help, so a later bad argument is still reported.
            options.help = true;
        } else if (flag == "--list") {
            options.list = true;
        } else if (flag == "--stats" && flags.acceptsStats) {
            options.stats = true;
        } else if (flag == "--source") {
            if (!value(options.source)) return "--source needs a file";
        } else if (flag == "--out") {
            if (!value(options.out)) return "--out needs a folder";
        } else if (flag == "--only") {
            std::string names;
            if (!value(names)) return needNames;
            std::istringstream split(names);
            for (std::string name; std::getline(split, name, ',');) {
                // Empty pieces are skipped: "a,,b" gives a and b, while "," alone gives no name
                // and is refused below.
                if (!name.empty()) options.only.insert(name);
            }
            if (options.only.empty()) return needNames;
        } else {
            return "unknown argument \"" + flag + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace Tessaroo::Tools
