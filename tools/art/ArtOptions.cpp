#include "ArtOptions.h"

#include <sstream>

namespace Tessaroo::Art {

std::string ArtOptions::Usage() {
    return "usage: tessaroo-art [--source FILE] [--out DIR] [--only NAME[,NAME...]] [--list]\n"
           "Paints every sprite of the source (tools/art/sprites.json) into DIR\n"
           "(resources/Sprites) as NAME.png. --list prints names and sizes only.\n";
}

std::optional<std::string> ArtOptions::Parse(const std::vector<std::string>& args,
                                             const std::string& defaultSource,
                                             const std::string& defaultOut, ArtOptions& options) {
    options = ArtOptions();
    options.source = defaultSource;
    options.out = defaultOut;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--list") {
            options.list = true;
        } else if (flag == "--source") {
            if (!value(options.source)) return "--source needs a file";
        } else if (flag == "--out") {
            if (!value(options.out)) return "--out needs a folder";
        } else if (flag == "--only") {
            std::string names;
            if (!value(names)) return "--only needs sprite names";
            std::istringstream split(names);
            for (std::string name; std::getline(split, name, ',');) {
                if (!name.empty()) options.only.insert(name);
            }
            if (options.only.empty()) return "--only needs sprite names";
        } else {
            return "unknown argument \"" + flag + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace Tessaroo::Art
