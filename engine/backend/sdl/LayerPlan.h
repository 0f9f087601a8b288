#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/DamageRegion.h"
#include "engine/backend/sdl/FrameSnapshot.h"
#include "engine/render/DrawList.h"

namespace engine {

// Splits a frame into a backdrop kept in a texture of its own and what is
// drawn over it. An item that has not changed for a while settles into the
// backdrop (the background, the board and its cells, the panels); one that
// changes (a dragged piece, its landing preview, the raised lines), and any
// item after it in drawing order that it overlaps, is drawn over the backdrop
// wherever the frame changed. A changed frame then costs a copy of the
// backdrop there and the few moving items, whatever lies under them.
//
// Why it is exact: an item over the backdrop comes after every backdrop item
// it overlaps, so drawing the backdrop first and then the items over it, in
// order, paints every pixel as drawing the whole list in order would.
class LayerPlan {
public:
    // Frames an item must stay unchanged before it settles into the backdrop:
    // long enough that a moving thing does not go back and forth.
    static constexpr std::uint64_t SETTLE_FRAMES = 20;

    // Once a frame, drawn or not: settling counts these.
    void Tick() { ++_frame; }
    // The frame `list` replaces `kept`, as `diff` says; called before the
    // snapshot takes it. With `whole`, nothing is kept: every item starts new.
    void Plan(const DrawList& list, const DrawList& kept, int screenHeight, const FrameDiff& diff,
              bool whole);
    // The loop is about to sleep with `kept` on screen, and it stays as it is
    // for as long as settling takes: everything in it settles now. True when
    // the backdrop needs drawing again (BackdropRepair, BackdropWhole).
    bool SettleAll(const DrawList& kept, int screenHeight);

    // Per item of the planned frame: 1 when it is in the backdrop.
    const std::vector<std::uint8_t>& InBackdrop() const { return _inBackdrop; }
    // Where the backdrop must be drawn again before this frame uses it
    // (pixels from the top-left): items that settled into it or left it.
    const DamageRegion& BackdropRepair() const { return _repair; }
    // The backdrop must be drawn again everywhere.
    bool BackdropWhole() const { return _repairWhole; }
    std::size_t BackdropItems() const;

private:
    std::uint64_t _frame = 0;
    // Per kept item: the frame it last changed in, and whether it is in the backdrop.
    std::vector<std::uint64_t> _changedAt, _nextChangedAt;
    std::vector<std::uint8_t> _inBackdrop, _nextInBackdrop;
    // Per kept item: settled, yet out of the backdrop for what moves under it.
    std::vector<std::uint8_t> _evicted, _nextEvicted;
    bool _settlingAll = false;
    DamageRegion _repair;
    bool _repairWhole = true;
    FrameDiff _unchanged;  // SettleAll's: every item as it was
    // What everything drawn over the backdrop so far while planning covers.
    static constexpr std::size_t MOST_OVER = 512;
    std::vector<Rect> _over;
    bool _overSaturated = false;
};

}  // namespace engine
