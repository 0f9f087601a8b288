#include "engine/backend/sdl/LayerPlan.h"

#include <algorithm>
#include <numeric>

#include "engine/backend/sdl/FrameSnapshot.h"

namespace engine {

std::size_t LayerPlan::BackdropItems() const {
    return static_cast<std::size_t>(std::count(_inBackdrop.begin(), _inBackdrop.end(), 1));
}

void LayerPlan::Plan(const DrawList& list, const DrawList& kept, int screenHeight,
                     const FrameDiff& diff, bool whole) {
    whole = whole || diff.whole;
    const std::size_t count = list.items.size();
    _nextChangedAt.resize(count);
    _nextInBackdrop.resize(count);
    _nextEvicted.resize(count);
    _repair.Clear();
    _over.clear();
    _overSaturated = false;
    // A camera after the first that clears its rectangle would wipe the
    // backdrop's items under it: then only the first clear is kept.
    bool layered = true;
    for (std::size_t c = 1; c < list.cameras.size(); ++c) {
        if (list.cameras[c].clearsScreen) layered = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int k = whole ? -1 : diff.keptIndex[i];
        const bool changed = k < 0 || diff.changed[i];
        _nextChangedAt[i] = changed ? _frame : _changedAt[static_cast<std::size_t>(k)];
        const bool settled = _frame - _nextChangedAt[i] >= SETTLE_FRAMES;
        const bool was = k >= 0 && _inBackdrop[static_cast<std::size_t>(k)];
        const bool evicted = k >= 0 && !_settlingAll && _evicted[static_cast<std::size_t>(k)];
        // Whether it shares a pixel with something drawn over the backdrop
        // before it: then it must come after that, over the backdrop too.
        const Rect cover = FrameSnapshot::Cover(list.items[i], screenHeight);
        const bool over = !layered || !settled || evicted || _overSaturated ||
                          std::any_of(_over.begin(), _over.end(), [&](const Rect& r) {
                              return DamageRegion::Overlap(r, cover);
                          });
        if (over) {
            // Kept exact, or neighbours would join them; past a few hundred,
            // everything after goes over the backdrop.
            if (_over.size() < MOST_OVER) {
                _over.push_back(cover);
            } else {
                _overSaturated = true;
            }
        }
        _nextInBackdrop[i] = over ? 0 : 1;
        // Settled yet drawn over the backdrop: something before it moves
        // under it (the ghost under its neighbours). It stays out until the
        // loop sleeps, or each move would mend the backdrop twice, as it
        // leaves and as it comes back.
        _nextEvicted[i] = settled && over && (was || evicted) ? 1 : 0;
    }
    _repairWhole = whole;
    if (!whole) {
        // What joined the backdrop, where it is now; what left it, where it was.
        for (std::size_t i = 0; i < count; ++i) {
            const int k = diff.keptIndex[i];
            const bool was = k >= 0 && _inBackdrop[static_cast<std::size_t>(k)];
            if (was != (_nextInBackdrop[i] == 1) && _nextInBackdrop[i]) {
                _repair.Add(FrameSnapshot::Bounds(list.items[i], screenHeight));
            }
        }
        for (std::size_t k = 0; k < kept.items.size() && k < _inBackdrop.size(); ++k) {
            if (!_inBackdrop[k]) continue;
            const int next = diff.nextIndex[k];
            if (next < 0 || !_nextInBackdrop[static_cast<std::size_t>(next)]) {
                _repair.Add(FrameSnapshot::Bounds(kept.items[k], screenHeight));
            }
        }
    }
    _changedAt.swap(_nextChangedAt);
    _inBackdrop.swap(_nextInBackdrop);
    _evicted.swap(_nextEvicted);
}

bool LayerPlan::SettleAll(const DrawList& kept, int screenHeight) {
    if (kept.items.size() != _changedAt.size()) return false;
    // A sleep lasts at least as long as settling takes.
    _frame += SETTLE_FRAMES;
    const std::size_t count = kept.items.size();
    _unchanged.whole = false;
    _unchanged.keptIndex.resize(count);
    std::iota(_unchanged.keptIndex.begin(), _unchanged.keptIndex.end(), 0);
    _unchanged.nextIndex = _unchanged.keptIndex;
    _unchanged.changed.assign(count, 0);
    _unchanged.damage.Clear();
    _settlingAll = true;
    Plan(kept, kept, screenHeight, _unchanged, false);
    _settlingAll = false;
    return !_repair.Empty();
}

}  // namespace engine
