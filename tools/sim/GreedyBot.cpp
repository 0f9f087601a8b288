#include "GreedyBot.h"

#include <cstdint>

#include "game/board/BoardLines.h"
#include "game/board/MoveGen.h"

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
    return BoardLines::CellCount(free & ~(freeAbove | freeBelow | freeLeft | freeRight));
}

// The order of the criteria as one number, most significant first: others
// placeable (0-2), points (below 2^16), enclosed and occupied cells (0-64,
// fewer is better).
std::int64_t Key(int othersFit, int points, std::uint64_t occupied) {
    return (static_cast<std::int64_t>(othersFit) << 40) |
           (static_cast<std::int64_t>(points) << 16) | ((64 - EnclosedCells(occupied)) << 8) |
           (64 - BoardLines::CellCount(occupied));
}

}  // namespace

SimMove GreedyBot::Choose(const BoardMask& board, const SimTray& tray,
                          const ShapeCatalogue& catalogue) {
    SimMove best;
    std::int64_t bestKey = -1;
    std::array<const PieceShape*, 3> shapes{};
    for (std::size_t slot = 0; slot < 3; ++slot) {
        shapes[slot] = catalogue.Shape(tray[slot]);
    }
    for (int slot = 0; slot < 3; ++slot) {
        const PieceShape* shape = shapes[static_cast<std::size_t>(slot)];
        if (shape == nullptr) {
            continue;
        }
        // The other two waiting pieces, whichever slots they are in.
        const PieceShape* first = shapes[static_cast<std::size_t>((slot + 1) % 3)];
        const PieceShape* second = shapes[static_cast<std::size_t>((slot + 2) % 3)];
        MoveGen::ForEachDrop(board, *shape, [&](const NextBoard& next) {
            const std::uint64_t after = next.board.Occupied();
            const int othersFit = (first != nullptr && first->AnyFits(after) ? 1 : 0) +
                                  (second != nullptr && second->AnyFits(after) ? 1 : 0);
            const std::int64_t key = Key(othersFit, next.points, after);
            if (key > bestKey) {
                best = {slot, Coord::FromIndex(next.head)};
                bestKey = key;
            }
        });
    }
    return best;
}

}  // namespace Tessaroo
