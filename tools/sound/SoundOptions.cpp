/*
 * Supplies the usage text and passes the command line on to the parser in Tools, which does the
 * actual work. The default paths come from the caller, so those quoted in the usage text are plain
 * words that must be kept in step with it by hand.
 */
#include "SoundOptions.h"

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
    return Tools::ParseGeneratorOptions(args, defaultSource, defaultOut, {"sound", true}, options);
}

}  // namespace Tessaroo::Sound
