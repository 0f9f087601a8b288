#pragma once

#include <string>
#include <vector>

#include "game/board/ShapeCatalogue.h"

namespace Tessaroo {

// What the rest of the game assumes of the shape data beyond what the reader
// refuses: the dealer's types exist, every shape holds its head cell in whole
// cells, the head offset centres the drawn shape, type 0 fits wherever
// anything fits, and each rotation-map target is the clockwise quarter turn
// of its source.
struct CatalogueChecks {
    // One line per fault, naming the type; empty when the catalogue is sound.
    static std::vector<std::string> Problems(const ShapeCatalogue& catalogue);
};

}  // namespace Tessaroo
