#pragma once

#include <array>
#include <cstdint>

#include "game/board/Globals.h"
#include "game/util/RandomRange.h"

namespace Tessaroo {

// The ice of a challenge board: one entry per cell in row-major order,
// 0 none, 1 half ice, 2 full ice.
struct IceLayout {
    std::array<std::int8_t, Globals::ROW * Globals::COL> entries{};

    // `all` full-ice then `half` half-ice cells, each at an index drawn
    // uniformly from 0 to 63 until a still-empty one comes up. Counts beyond
    // the cells left are cut, so a large setting cannot draw forever.
    template <RandomRange R>
    static IceLayout Make(R& random, int all, int half) {
        IceLayout layout;
        int emptyLeft = static_cast<int>(layout.entries.size());
        auto seed = [&](int count, std::int8_t state) {
            for (int i = 0; i < count && emptyLeft > 0; ++i) {
                int index;
                do {
                    index =
                        static_cast<int>(random.Range(0, static_cast<int>(layout.entries.size())));
                } while (index < 0 || index >= static_cast<int>(layout.entries.size()) ||
                         layout.entries[static_cast<std::size_t>(index)] != 0);
                layout.entries[static_cast<std::size_t>(index)] = state;
                --emptyLeft;
            }
        };
        seed(all, 2);
        seed(half, 1);
        return layout;
    }
};

}  // namespace Tessaroo
