#pragma once

#include <span>
#include <utility>
#include <vector>

#include "game/dealing/DealDraw.h"
#include "game/dealing/DealResult.h"
#include "game/dealing/DrawContext.h"
#include "game/dealing/IDealBoard.h"
#include "game/dealing/IDealRound.h"
#include "game/dealing/IDealSlot.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The round's dealer: which types the three tray pieces get. The rules are
// DealDraw's; this class draws with the app's shared generator, reads the
// pool, the pool number (the app's WoodConfig) and the round's score and game
// type at each draw, and builds the pieces through their slots.
class BlockRamdomHelper {
public:
    // `blockList` is the round's pieces: tray slots 0 to 2, then the hold
    // box, which a deal never touches. All four must outlive the dealer.
    BlockRamdomHelper(engine::App& app, const IDealBoard& blockBoard,
                      std::span<IDealSlot* const> blockList, const IDealRound& round);

    // Deals the tray. Each slot is emptied, numbered and built with a drawn
    // type, then shown normal or grey. When none fits, one slot chosen at
    // random is rebuilt up to ten times (the tenth as type 0) until it fits.
    void CreateMethod(bool move);
    // One type for the current deal (a piece built with a random type).
    int GetRandomBlock();
    // One type among those that fit now (the revival deal).
    int GetRandomBlockCanPlace();
    // Empties the draw list so the next revival draw rebuilds it.
    void ResetCanPlace() { _draw.ResetCanPlace(); }

    // Pieces that fitted as first dealt in the last deal.
    int CanPlaceCount() const { return _draw.CanPlaceCount(); }
    const DealResult& LastDeal() const { return _lastDeal; }
    const DealDraw& Draw() const { return _draw; }
    // Where the empty-draw-list line goes; standard error unless set.
    void SetErrorLog(DealDraw::ErrorLog log) { _draw.SetErrorLog(std::move(log)); }

private:
    DrawContext Context() const;

    engine::App& _app;
    const IDealBoard& _blockBoard;
    std::vector<IDealSlot*> _blockList;
    const IDealRound& _round;
    DealDraw _draw;
    DealResult _lastDeal;
};

}  // namespace Tessaroo
