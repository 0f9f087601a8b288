#pragma once

#include <cstdint>

#include "game/board/BoardLines.h"

namespace Tessaroo {

// What a drop's line clear did, as masks: all the rules need. ClearResult
// adds the piece-ordered lists and the fall order the effects show.
struct ClearMasks {
    CompletedLines lines;
    std::uint64_t cells = 0;   // every cell of those lines
    std::uint64_t iceHit = 0;  // of those, the ones that keep their place for their ice
    int lineCount = 0;         // rows + columns
    int points = 0;            // the whole score of the drop

    friend bool operator==(const ClearMasks&, const ClearMasks&) = default;
};

}  // namespace Tessaroo
