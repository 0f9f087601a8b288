#include "GreedyBot.h"

#include <bit>
#include <tuple>

namespace Tessaroo {

namespace {

constexpr std::uint64_t NOT_COL0 = 0xFEFEFEFEFEFEFEFEULL;
constexpr std::uint64_t NOT_COL7 = 0x7F7F7F7F7F7F7F7FULL;

// Free cells whose four neighbours are all occupied or off the board: only a
// single cell can ever fill them.
int EnclosedCells(std::uint64_t occupied) {
    const std::uint64_t free = ~occupied;
    const std::uint64_t freeAbove = free << 8;
    const std::uint64_t freeBelow = free >> 8;
    const std::uint64_t freeLeft = (free << 1) & NOT_COL0;
    const std::uint64_t freeRight = (free >> 1) & NOT_COL7;
    return std::popcount(free & ~(freeAbove | freeBelow | freeLeft | freeRight));
}

}  // namespace

SimMove GreedyBot::Choose(const BoardMask& board, const SimTray& tray,
                          const ShapeCatalogue& catalogue) {
    SimMove best;
    std::tuple<int, int, int, int> bestKey{-1, -1, 0, 0};
    for (int slot = 0; slot < 3; ++slot) {
        const PieceShape* shape = catalogue.Shape(tray[static_cast<std::size_t>(slot)]);
        if (shape == nullptr) {
            continue;
        }
        for (std::uint64_t rest = board.FitHeads(*shape); rest != 0; rest &= rest - 1) {
            const Coord head = Coord::FromIndex(std::countr_zero(rest));
            BoardMask after = board;
            const CoordList cells = shape->At(head);
            const int points = after.Drop(cells).points;
            int othersFit = 0;
            for (int other = 0; other < 3; ++other) {
                const PieceShape* next =
                    other == slot ? nullptr
                                  : catalogue.Shape(tray[static_cast<std::size_t>(other)]);
                othersFit += next != nullptr && after.CanPlace(*next) ? 1 : 0;
            }
            const std::tuple<int, int, int, int> key{othersFit, points,
                                                     -EnclosedCells(after.Occupied()),
                                                     -std::popcount(after.Occupied())};
            if (best.slot < 0 || key > bestKey) {
                best = {slot, head};
                bestKey = key;
            }
        }
    }
    return best;
}

}  // namespace Tessaroo
