#pragma once

#include <bit>
#include <cstdint>

#include "game/board/BoardLines.h"
#include "game/board/BoardMask.h"
#include "game/board/PieceShape.h"
#include "game/util/FixedList.h"

namespace Tessaroo {

// One drop of a piece: where its head went, what it scored, and the board it
// leaves once its lines are cleared and their ice has weakened.
struct NextBoard {
    BoardMask board;
    int head = 0;  // bit = row * 8 + column
    int lineCount = 0;
    int points = 0;
};

using NextBoards = FixedList<NextBoard, Globals::ROW * Globals::COL>;

// Every next board of one piece, on masks: a fitting head is one bit of the
// fit search, its cells one shift of the shape's mask, its lines one fold.
// The heads come in row-major order, as the fit search visits them.
struct MoveGen {
    // visit(const NextBoard&) for each fitting head.
    template <class Visit>
    static void ForEachDrop(const BoardMask& board, const PieceShape& shape, Visit&& visit) {
        // Most boards have no ice; they skip its three masks.
        if ((board.IceFull() | board.IceHalf()) == 0) {
            Drops<false>(board, shape, visit);
        } else {
            Drops<true>(board, shape, visit);
        }
    }

    // All of them, in the same order.
    static NextBoards All(const BoardMask& board, const PieceShape& shape) {
        NextBoards boards;
        ForEachDrop(board, shape, [&](const NextBoard& next) { boards.push_back(next); });
        return boards;
    }

private:
    template <bool WITH_ICE, class Visit>
    static void Drops(const BoardMask& board, const PieceShape& shape, Visit& visit) {
        const std::uint64_t occupied = board.Occupied();
        const std::uint64_t iceFull = board.IceFull();
        const std::uint64_t iceHalf = board.IceHalf();
        const std::uint64_t ice = iceFull | iceHalf;
        // A fitting piece lands on free cells only, so a line it completes is
        // exactly one that is full after and was not before.
        const std::uint64_t rowsBefore = BoardLines::FullRowHeads(occupied);
        const std::uint64_t colsBefore = BoardLines::FullColHeads(occupied);
        const int cellCount = shape.CellCount();
        NextBoard next;
        for (std::uint64_t rest = shape.FitHeads(occupied); rest != 0; rest &= rest - 1) {
            const int head = std::countr_zero(rest);
            const std::uint64_t after = occupied | shape.CellsAtValid(head);
            const CompletedLines lines{BoardLines::FullRowHeads(after) & ~rowsBefore,
                                       BoardLines::FullColHeads(after) & ~colsBefore};
            const std::uint64_t cleared = lines.Cells();
            if constexpr (WITH_ICE) {
                next.board = BoardMask::FromMasks(after & ~(cleared & ~ice), iceFull & ~cleared,
                                                  (iceHalf & ~cleared) | (iceFull & cleared));
            } else {
                next.board = BoardMask::FromMasks(after & ~cleared);
            }
            next.head = head;
            next.lineCount = lines.Count();
            next.points = DropPoints(cellCount, next.lineCount);
            visit(static_cast<const NextBoard&>(next));
        }
    }
};

}  // namespace Tessaroo
