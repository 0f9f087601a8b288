#include "SoundOptions.h"

#include <sstream>

namespace Tessaroo::Sound {

std::string SoundOptions::Usage() {
    return "usage: tessaroo-sound [--source FILE] [--out DIR] [--only NAME[,NAME...]] [--list]\n"
           "                      [--stats]\n"
           "Renders every sound of the source (tools/sound/sounds.json) into DIR\n"
           "(resources/Sounds) as NAME.wav. --list prints the AudioIndex mapping only;\n"
           "--stats prints peak, RMS, DC offset and edge levels of each clip.\n";
}

std::optional<std::string> SoundOptions::Parse(const std::vector<std::string>& args,
                                               const std::string& defaultSource,
                                               const std::string& defaultOut,
                                               SoundOptions& options) {
    options = SoundOptions();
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
        } else if (flag == "--stats") {
            options.stats = true;
        } else if (flag == "--source") {
            if (!value(options.source)) return "--source needs a file";
        } else if (flag == "--out") {
            if (!value(options.out)) return "--out needs a folder";
        } else if (flag == "--only") {
            std::string names;
            if (!value(names)) return "--only needs sound names";
            std::istringstream split(names);
            for (std::string name; std::getline(split, name, ',');) {
                if (!name.empty()) options.only.insert(name);
            }
            if (options.only.empty()) return "--only needs sound names";
        } else {
            return "unknown argument \"" + flag + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace Tessaroo::Sound
