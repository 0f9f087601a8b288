#pragma once

namespace Tessaroo {

// The board as the dealer asks it.
class IDealBoard {
public:
    virtual ~IDealBoard() = default;

    // Whether a piece of `blockType` fits anywhere now; never for a type
    // outside the catalogue.
    virtual bool CanPlace(int blockType) const = 0;
};

}  // namespace Tessaroo
