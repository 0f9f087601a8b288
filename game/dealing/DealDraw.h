#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <functional>
#include <string_view>
#include <vector>

#include "game/board/Globals.h"
#include "game/dealing/DealResult.h"
#include "game/dealing/DrawContext.h"
#include "game/dealing/TicketList.h"
#include "game/util/RandomRange.h"

namespace Tessaroo {

// A fit test by type, or by slot and type.
template <class F>
concept SlotPredicate = std::predicate<F&, int> || std::predicate<F&, int, int>;

// Asks a fit test of either kind about a piece of `type` in `slot`.
template <class CanPlace>
bool AskFits(CanPlace& canPlace, int slot, int type) {
    if constexpr (std::predicate<CanPlace&, int, int>) {
        return canPlace(slot, type);
    } else {
        return canPlace(type);
    }
}

// Which piece types a deal offers. The state (`from`, `hasLOrN`) lives for one
// deal, rescue attempts included. The board is asked only through a
// predicate "does a piece of this type fit now", so the same code deals for
// the round, the simulator and the tests.
class DealDraw {
public:
    static constexpr std::array<int, 16> FROM_CHALLENGE = {0,  1,  2,  3,  5,  7,  8,  9,
                                                           10, 11, 12, 13, 14, 18, 25, 28};
    static constexpr std::string_view EMPTY_DRAW_LOG = "随机块出错";
    static constexpr int RESCUE_ATTEMPTS = 10;
    static constexpr int RESCUE_LAST_TYPE = 0;  // smallest piece, the last resort
    static constexpr int FALLBACK_TYPES = 5;    // 0 to 4 when the list is empty
    static constexpr int GROUP_FIRST = 14;      // the large pieces drawn at most once
    static constexpr int GROUP_LAST = 18;       //   per deal, as a group
    static constexpr int SINGLE_FROM = 12;      // types from here on are drawn once

    using ErrorLog = std::function<void(std::string_view)>;

    DealDraw() = default;

    // Where the "empty draw list" error line goes; nowhere when unset.
    void SetErrorLog(ErrorLog log) { _errorLog = std::move(log); }

    // Types 0..m-1 of the score-widened range: 19 below 800, then two more per
    // 200 points, at most 34.
    static int GetMaxBlockType(int score);

    // Starts a deal: no tickets, no large piece drawn yet.
    void ResetDeal() {
        _canPlaceCount = 0;
        _from.Clear();
        _hasLOrN = false;
    }

    // One type for the current deal. Fills the tickets when empty; a type
    // from 14 to 18 takes one ticket of each of 14..18 out the first time in
    // a deal, any other type from 12 up takes its own ticket out. Inlined
    // into the deal, so the ticket state stays in registers between draws.
    template <RandomRange R>
    [[gnu::always_inline]] int GetRandomBlock(R& random, const DrawContext& context) {
        if (_from.Empty()) {
            Fill(context);
        }
        int type;
        if (!_from.Empty()) {
            type = _from.At(Pick(random, _from.Size()));
        } else {
            LogEmpty();
            type = static_cast<int>(random.Range(0, FALLBACK_TYPES));
        }
        if (type >= GROUP_FIRST && type <= GROUP_LAST) {
            if (!_hasLOrN) {
                for (int t = GROUP_FIRST; t <= GROUP_LAST; ++t) {
                    RemoveTicket(t);
                }
                _hasLOrN = true;
            }
        } else {
            // Whether a type is kept is as likely as not, so it is no branch.
            _from.RemoveFirstIf(type, type >= SINGLE_FROM);
        }
        return type;
    }

    // Deals min(pieceCount, 3) slots in order. When none fits, one slot,
    // chosen at random, is rebuilt up to ten times (the tenth as type 0)
    // until it fits; each miss takes a ticket of the missed type out.
    // canPlace(type) answers whether a type fits; a canPlace(slot, type) is
    // called as each slot is dealt and at each rescue attempt, in that
    // order, so the caller can build the piece right there.
    template <RandomRange R, SlotPredicate CanPlace>
    DealResult CreateMethod(R& random, const DrawContext& context, int pieceCount,
                            CanPlace&& canPlace) {
        ResetDeal();
        DealResult result;
        result.slotCount = std::clamp(pieceCount, 0, DealResult::SLOTS);
        for (int i = 0; i < result.slotCount; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            result.types[slot] = GetRandomBlock(random, context);
            result.fits[slot] = AskFits(canPlace, i, result.types[slot]);
            _canPlaceCount += result.fits[slot] ? 1 : 0;
        }
        result.canPlaceCount = _canPlaceCount;
        if (_canPlaceCount > 0 || result.slotCount == 0) {
            return result;
        }
        result.rescueSlot = static_cast<int>(random.Range(0, result.slotCount));
        const auto slot = static_cast<std::size_t>(result.rescueSlot);
        for (int attempt = 1; attempt <= RESCUE_ATTEMPTS; ++attempt) {
            const int type =
                attempt < RESCUE_ATTEMPTS ? GetRandomBlock(random, context) : RESCUE_LAST_TYPE;
            result.types[slot] = type;
            result.fits[slot] = AskFits(canPlace, result.rescueSlot, type);
            result.rescueAttempts = attempt;
            if (result.fits[slot]) {
                result.rescued = true;
                break;
            }
            RemoveTicket(type);
        }
        return result;
    }

    // The revival draw: only types that fit now, each drawn ticket taken out
    // unless it is the last one.
    template <RandomRange R, std::predicate<int> CanPlace>
    int GetRandomBlockCanPlace(R& random, const DrawContext& context, CanPlace&& canPlace) {
        if (_from.Empty()) {
            FillFitting(context, canPlace);
        }
        if (_from.Empty()) {
            LogEmpty();
            return 0;
        }
        const int type = _from.At(Pick(random, _from.Size()));
        if (_from.Size() > 1) {
            RemoveTicket(type);
        }
        return type;
    }

    // Empties the tickets so the next revival draw rebuilds them.
    void ResetCanPlace() { _from.Clear(); }

    // Takes out the first ticket of `type`, if there is one.
    void RemoveTicket(int type) { _from.RemoveFirst(type); }

    // The tickets left, in order.
    std::vector<int> From() const { return _from.ToVector(); }
    bool HasLOrN() const { return _hasLOrN; }
    int CanPlaceCount() const { return _canPlaceCount; }

private:
    template <RandomRange R>
    static int Pick(R& random, int size) {
        const int index = static_cast<int>(random.Range(0, size));
        return std::clamp(index, 0, size - 1);
    }

    template <class CanPlace>
    void FillFitting(const DrawContext& context, CanPlace& canPlace) {
        std::vector<int> fitting;
        if (context.gameType == WoodConfig::GameType::Challenge) {
            for (int type : FROM_CHALLENGE) {
                if (canPlace(type)) {
                    fitting.push_back(type);
                }
            }
        } else {
            const int end = context.diffConfigType != 0 ? Globals::MAX_BLOCK_TYPE + 1
                                                        : GetMaxBlockType(context.score);
            for (int type = 0; type < end; ++type) {
                if (canPlace(type)) {
                    fitting.push_back(type);
                }
            }
        }
        if (!fitting.empty()) {
            _from.Fill(TicketSource::Make(std::move(fitting)));
        }
    }

    void Fill(const DrawContext& context);
    void LogEmpty() const {
        if (_errorLog) {
            _errorLog(EMPTY_DRAW_LOG);
        }
    }

    TicketList _from;
    bool _hasLOrN = false;
    int _canPlaceCount = 0;
    ErrorLog _errorLog;
};

}  // namespace Tessaroo
