#pragma once

#include <string>

namespace Tessaroo {

// A message the program has for the player at launch (the saved progress
// could not be read, say), shown once when the first round opens its door.
struct StartupNotice {
    std::string text;
};

}  // namespace Tessaroo
