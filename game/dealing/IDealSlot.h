#pragma once

#include <string_view>

namespace Tessaroo {

// A piece holder as the dealer drives it: a tray slot or the hold box.
class IDealSlot {
public:
    virtual ~IDealSlot() = default;

    // The slot number: 0 to 2 the tray, 3 the hold box.
    virtual void SetIndex(int index) = 0;
    // Makes the piece empty and puts it back to rest. Its cells are dropped,
    // not returned: callers that discard them call DeleteGrids first.
    virtual void ClearBlock() = 0;
    // Returns every cell of the piece to the cell pool.
    virtual void DeleteGrids() = 0;
    // Builds the piece as `targetType` from the catalogue (a type it lacks
    // leaves the piece empty) and sets its grey state from the board; `move`
    // plays the grow-in. `woodBlockStr` is a saved round's text of the piece.
    virtual void CreateNext(bool move, int targetType, std::string_view woodBlockStr) = 0;
    // Grey when the piece fits nowhere; the check may bring up the rotate tip.
    virtual void SetGray(bool gray, bool isNeedCheckRotateTip) = 0;
};

}  // namespace Tessaroo
