/*
 * Collects the head cells where each waiting piece fits, as one 64-bit mask per slot, then draws a
 * slot and after it one of that slot's cells. A piece with two possible cells is therefore as
 * likely to be chosen as one with forty.
 */
#include "RandomBot.h"

#include <bit>

namespace Tessaroo {

SimMove RandomBot::Choose(const BoardMask& board, const SimTray& tray,
                          const ShapeCatalogue& catalogue, engine::Random& random) {
    std::array<std::uint64_t, 3> heads{};
    std::array<int, 3> fitting{};
    int fittingCount = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const PieceShape* shape = catalogue.Shape(tray[static_cast<std::size_t>(slot)]);
        if (shape == nullptr) {
            continue;
        }
        heads[static_cast<std::size_t>(slot)] = board.FitHeads(*shape);
        if (heads[static_cast<std::size_t>(slot)] != 0) {
            fitting[static_cast<std::size_t>(fittingCount++)] = slot;
        }
    }
    if (fittingCount == 0) {
        return {};
    }
    const int slot = fitting[static_cast<std::size_t>(random.Range(0, fittingCount))];
    std::uint64_t rest = heads[static_cast<std::size_t>(slot)];
    for (int skip = random.Range(0, std::popcount(rest)); skip > 0; --skip) {
        // Clears the lowest set bit. From 10110, two skips leave 10000, so the head index is 4.
        rest &= rest - 1;
    }
    return {slot, Coord::FromIndex(std::countr_zero(rest))};
}

}  // namespace Tessaroo
