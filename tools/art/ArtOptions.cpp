/*
 * Holds the painter's help text and hands its command line, with the caller's default paths, to
 * the parser shared by the generators.
 */
#include "ArtOptions.h"

namespace Tessaroo::Art {

// The default paths in this text are literals, so they have to match what the caller passes to
// Parse.
std::string ArtOptions::Usage() {
    return "usage: tessaroo-art [--source FILE] [--out DIR] [--only NAME[,NAME...]] [--list]\n"
           "Paints every sprite of the source (tools/art/sprites.json) into DIR\n"
           "(resources/Sprites) as NAME.png. --list prints names and sizes only.\n";
}

std::optional<std::string> ArtOptions::Parse(const std::vector<std::string>& args,
                                             const std::string& defaultSource,
                                             const std::string& defaultOut, ArtOptions& options) {
    return Tools::ParseGeneratorOptions(args, defaultSource, defaultOut, {"sprite", false},
                                        options);
}

}  // namespace Tessaroo::Art
