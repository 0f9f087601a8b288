#pragma once

#include "game/dealing/IDealBoard.h"

namespace Tessaroo {

// Lets any board with CanPlace(int type) serve the dealer without deriving
// from IDealBoard.
template <class Board>
class DealBoardView final : public IDealBoard {
public:
    explicit DealBoardView(const Board& board) : _board(board) {}

    bool CanPlace(int blockType) const override { return _board.CanPlace(blockType); }

private:
    const Board& _board;
};

}  // namespace Tessaroo
