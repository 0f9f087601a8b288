#pragma once

#include "game/board/BoardMask.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"
#include "game/dealing/IDealBoard.h"

namespace Tessaroo {

// A board given as its occupancy mask: the mask is read at each question,
// so it follows the owner's board as it changes.
class MaskDealBoard final : public IDealBoard {
public:
    MaskDealBoard(const BoardMask& mask, const ShapeCatalogue& catalogue)
        : _mask(mask), _catalogue(catalogue) {}

    bool CanPlace(int blockType) const override {
        return TypeFit::CanPlace(_mask, _catalogue, blockType);
    }

private:
    const BoardMask& _mask;
    const ShapeCatalogue& _catalogue;
};

}  // namespace Tessaroo
