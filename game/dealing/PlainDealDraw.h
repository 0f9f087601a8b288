/*
 * Deals a tray by drawing types from one ticket list, _from, that is filled when a draw finds it
 * empty and shrinks as tickets go. CreateMethod resets the state, draws and tests each slot, and
 * rebuilds one slot when none fits. GetRandomBlockCanPlace draws from the same list, but filled
 * with fitting types, so the list must be cleared when switching between the two. The order and
 * number of Range calls are part of the result.
 */
#pragma once

#include <algorithm>
#include <concepts>
#include <vector>

#include "game/dealing/DealDraw.h"

namespace Tessaroo {

// The dealing rules written as plainly as they read: the draw list is a
// vector copied from the band and drawn tickets are erased from it. Too slow
// for play; kept as the reference DealDraw must agree with, draw for draw, so
// the interface mirrors DealDraw's (see there for the contracts). The
// constants are DealDraw's.
class PlainDealDraw {
public:
    void ResetDeal() {
        _canPlaceCount = 0;
        _from.clear();
        _hasLOrN = false;
    }

    template <RandomRange R>
    int GetRandomBlock(R& random, const DrawContext& context) {
        // A list that runs out in mid-deal is filled again, but _hasLOrN stays set, so the group
        // tickets of the new list are not thinned.
        if (_from.empty()) {
            _from = FillList(context);
        }
        int a = 0;
        if (!_from.empty()) {
            a = _from[static_cast<std::size_t>(random.Range(0, static_cast<int>(_from.size())))];
        } else {
            ++_emptyDraws;
            a = random.Range(0, DealDraw::FALLBACK_TYPES);
        }
        if (a >= DealDraw::GROUP_FIRST && a <= DealDraw::GROUP_LAST) {
            if (!_hasLOrN) {
                for (int t = DealDraw::GROUP_FIRST; t <= DealDraw::GROUP_LAST; ++t) {
                    RemoveTicket(t);
                }
                _hasLOrN = true;
            }
        } else if (a >= DealDraw::SINGLE_FROM) {
            RemoveTicket(a);
        }
        return a;
    }

    template <RandomRange R, SlotPredicate CanPlace>
    DealResult CreateMethod(R& random, const DrawContext& context, int pieceCount,
                            CanPlace&& canPlace) {
        ResetDeal();
        DealResult result;
        result.slotCount = std::min(std::max(pieceCount, 0), DealResult::SLOTS);
        for (int slot = 0; slot < result.slotCount; ++slot) {
            const int type = GetRandomBlock(random, context);
            const bool fits = AskFits(canPlace, slot, type);
            result.types[static_cast<std::size_t>(slot)] = type;
            result.fits[static_cast<std::size_t>(slot)] = fits;
            if (fits) {
                _canPlaceCount = _canPlaceCount + 1;
            }
        }
        // Taken before the rescue, so a rescued deal reports 0 here although one of its fits
        // entries is true.
        result.canPlaceCount = _canPlaceCount;
        if (_canPlaceCount != 0 || result.slotCount == 0) {
            return result;
        }
        const int s = random.Range(0, result.slotCount);
        result.rescueSlot = s;
        int attempt = 1;
        while (attempt <= DealDraw::RESCUE_ATTEMPTS) {
            int type = DealDraw::RESCUE_LAST_TYPE;
            // The last attempt makes no draw but takes the fixed type. With ten attempts that is
            // at most nine draws.
            if (attempt != DealDraw::RESCUE_ATTEMPTS) {
                type = GetRandomBlock(random, context);
            }
            const bool fits = AskFits(canPlace, s, type);
            result.types[static_cast<std::size_t>(s)] = type;
            result.fits[static_cast<std::size_t>(s)] = fits;
            result.rescueAttempts = attempt;
            if (fits) {
                result.rescued = true;
                return result;
            }
            // Takes out a ticket beyond what the draw took: a failed type below SINGLE_FROM loses
            // one, and a single type listed twice loses both.
            RemoveTicket(type);
            attempt = attempt + 1;
        }
        return result;
    }

    template <RandomRange R, std::predicate<int> CanPlace>
    int GetRandomBlockCanPlace(R& random, const DrawContext& context, CanPlace&& canPlace) {
        if (_from.empty()) {
            std::vector<int> candidates;
            if (context.gameType == WoodConfig::GameType::Challenge) {
                candidates.assign(DealDraw::FROM_CHALLENGE.begin(), DealDraw::FROM_CHALLENGE.end());
            } else {
                // With a pool in use, every type from 0 to MAX_BLOCK_TYPE is a candidate here, not
                // just the score's band. GetMaxBlockType gives an exclusive end, hence the + 1 on
                // the other side.
                const int end = context.diffConfigType != 0
                                    ? Globals::MAX_BLOCK_TYPE + 1
                                    : DealDraw::GetMaxBlockType(context.score);
                for (int type = 0; type < end; ++type) {
                    candidates.push_back(type);
                }
            }
            for (int type : candidates) {
                if (canPlace(type)) {
                    _from.push_back(type);
                }
            }
        }
        // Nothing fits: 0 is returned without a random number, and only EmptyDraws tells it from a
        // drawn 0.
        if (_from.empty()) {
            ++_emptyDraws;
            return 0;
        }
        const int a =
            _from[static_cast<std::size_t>(random.Range(0, static_cast<int>(_from.size())))];
        // The last ticket stays in. From {2, 5}, drawing 5 leaves {2}, and each later draw gives 2
        // until the list is cleared, rather than filling anew.
        if (_from.size() > 1) {
            RemoveTicket(a);
        }
        return a;
    }

    // Needed after the board changes, as the fit was tested only when the list was filled.
    void ResetCanPlace() { _from.clear(); }

    // Erasing keeps the others in order, which matters because a draw picks by position.
    void RemoveTicket(int type) {
        const auto it = std::find(_from.begin(), _from.end(), type);
        if (it != _from.end()) {
            _from.erase(it);
        }
    }

    std::vector<int> From() const { return _from; }
    bool HasLOrN() const { return _hasLOrN; }
    int CanPlaceCount() const { return _canPlaceCount; }
    // How often a draw found its list empty even after filling.
    int EmptyDraws() const { return _emptyDraws; }

private:
    static std::vector<int> FillList(const DrawContext& context) {
        std::vector<int> list;
        if (context.gameType == WoodConfig::GameType::Challenge) {
            list.assign(DealDraw::FROM_CHALLENGE.begin(), DealDraw::FROM_CHALLENGE.end());
        } else if (context.diffConfigType != 0) {
            // No pool, or a gap in it, leaves the list empty, and the draw falls back.
            if (context.bands != nullptr) {
                list = context.bands->getBlockListByScore(context.score);
            }
        } else {
            for (int type = 0; type < DealDraw::GetMaxBlockType(context.score); ++type) {
                list.push_back(type);
            }
        }
        return list;
    }

    std::vector<int> _from;
    bool _hasLOrN = false;
    int _canPlaceCount = 0;
    int _emptyDraws = 0;
};

}  // namespace Tessaroo
