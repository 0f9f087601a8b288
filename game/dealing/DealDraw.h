#pragma once

#include <algorithm>
#include <array>
#include <bit>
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
    // The large pieces drawn at most once per deal, as a group, and the
    // types from SINGLE_FROM on that are drawn once.
    static constexpr int GROUP_FIRST = TicketKind::GROUP_FIRST;
    static constexpr int GROUP_LAST = TicketKind::GROUP_LAST;
    static constexpr int SINGLE_FROM = TicketKind::SINGLE_FROM;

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
    // a deal, any other type from 12 up takes its own ticket out.
    template <RandomRange R>
    int GetRandomBlock(R& random, const DrawContext& context) {
        if (_from.Empty()) {
            Fill(context);
        }
        int place = -1;
        if (!_from.IsShort()) {
            return DrawFrom(_from, random, _sizeAtLastDraw, place);
        }
        ShortTickets list = _from.Short();
        const int type = DrawFrom(list, random, _sizeAtLastDraw, place);
        _from.SetShort(list);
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
        if (result.slotCount == 0) {
            return result;
        }
        // Filled now rather than at the first draw: nothing comes between.
        Fill(context);
        if (!_from.IsShort()) {
            Deal(result, _from, context, random, canPlace);
            return result;
        }
        // A short list is dealt from a copy, which stays in registers from
        // draw to draw where the list itself would go through memory. Within
        // the deal the context is the same, so a refill gives the same tickets.
        if (_bitDeposit) {
            DealByDeposit(result, random, canPlace);
        } else {
            DealShort<ShortTickets>(result, random, canPlace);
        }
        return result;
    }

    // Whether a deal from a short list selects its tickets by the CPU's bit
    // deposit; on by default where that is fast. The draws are the same.
    void UseBitDeposit(bool on) { _bitDeposit = on && FastBitDeposit(); }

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

    // Pick(random, list.Size()) for the draws of a deal. A draw waits for
    // the ticket the last one took out, if any; a generator that can is
    // told the size at the last draw early and the tickets taken since late.
    template <class List, RandomRange R>
    static int PickFrom(const List& list, R& random, int& sizeAtLastDraw) {
        const int size = list.Size();
        if constexpr (requires { random.RangeAfterTaking(size, 0); }) {
            // Such a generator keeps to the range, so the value needs no clamp.
            const int index = random.RangeAfterTaking(sizeAtLastDraw, sizeAtLastDraw - size);
            sizeAtLastDraw = size;
            return index;
        } else {
            return Pick(random, size);
        }
    }

    // A draw from a filled list (see GetRandomBlock); `place` is where the
    // ticket lay, -1 for a type drawn without one.
    template <class List, RandomRange R>
    [[gnu::always_inline]] int DrawFrom(List& list, R& random, int& sizeAtLastDraw, int& place) {
        if (list.Empty()) {
            LogEmpty();
            place = -1;
            return static_cast<int>(random.Range(0, FALLBACK_TYPES));  // none of them is taken out
        }
        if constexpr (requires { list.PlaceBitOf(0); }) {
            return DrawByPlaceBit(list, random, sizeAtLastDraw, place);
        } else {
            place = list.PlaceOf(PickFrom(list, random, sizeAtLastDraw));
            const int type = list.TicketAt(place);
            if (TicketKind::InGroup(type)) {
                TakeGroup(list);
            } else {
                // Whether a type is kept is as likely as not, so it is no branch.
                list.RemoveFirstLike(place, type >= SINGLE_FROM);
            }
            return type;
        }
    }

    // DrawFrom for a list that gives the drawn place as a bit. What the draw
    // takes out follows from that bit, so the next draw need not wait for
    // the ticket to be read; a ticket whose type has others goes the long way.
    template <class List, RandomRange R>
    [[gnu::always_inline]] int DrawByPlaceBit(List& list, R& random, int& sizeAtLastDraw,
                                              int& place) {
        const std::uint64_t placeBit = list.PlaceBitOf(PickFrom(list, random, sizeAtLastDraw));
        place = std::countr_zero(placeBit);
        const int type = list.TicketAt(place);
        if ((placeBit & list.GroupPlaces()) != 0) [[unlikely]] {
            TakeGroup(list);
        } else if ((placeBit & list.TakenShared()) != 0) [[unlikely]] {
            list.RemoveFirstLike(place, true);
        } else {
            list.TakePlace(placeBit & list.TakenAlone());
        }
        return type;
    }

    // A group type drawn: the first time in a deal, one ticket of each group type goes.
    template <class List>
    void TakeGroup(List& list) {
        if (!_hasLOrN) {
            for (int t = GROUP_FIRST; t <= GROUP_LAST; ++t) {
                list.RemoveFirst(t);
            }
            _hasLOrN = true;
        }
    }

    // Fills a list that a deal has emptied: the list itself as the context
    // says, a copy of a short one as it was filled.
    void Refill(TicketList& /*list*/, const DrawContext& context) { Fill(context); }
    static void Refill(ShortTickets& list, const ShortTickets& full) { list = full; }

    template <class List, class Source, RandomRange R>
    [[gnu::always_inline]] int DrawInDeal(List& list, const Source& source, R& random,
                                          int& sizeAtLastDraw, int& place) {
        if (list.Empty()) {
            Refill(list, source);
        }
        return DrawFrom(list, random, sizeAtLastDraw, place);
    }

    // The deal of CreateMethod from a filled list, refilled from `source`.
    // Inlined whole, so that a short list's copy never leaves registers.
    template <class List, class Source, RandomRange R, class CanPlace>
    [[gnu::always_inline]] void Deal(DealResult& result, List& list, const Source& source,
                                     R& random, CanPlace& canPlace) {
        int sizeAtLastDraw = list.Size();
        int place = -1;
        for (int i = 0; i < result.slotCount; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            result.types[slot] = DrawInDeal(list, source, random, sizeAtLastDraw, place);
            result.fits[slot] = AskFits(canPlace, i, result.types[slot]);
            _canPlaceCount += result.fits[slot] ? 1 : 0;
        }
        result.canPlaceCount = _canPlaceCount;
        if (_canPlaceCount > 0) {
            return;
        }
        result.rescueSlot = static_cast<int>(random.Range(0, result.slotCount));
        const auto slot = static_cast<std::size_t>(result.rescueSlot);
        for (int attempt = 1; attempt <= RESCUE_ATTEMPTS; ++attempt) {
            place = -1;
            const int type = attempt < RESCUE_ATTEMPTS
                                 ? DrawInDeal(list, source, random, sizeAtLastDraw, place)
                                 : RESCUE_LAST_TYPE;
            result.types[slot] = type;
            result.fits[slot] = AskFits(canPlace, result.rescueSlot, type);
            result.rescueAttempts = attempt;
            if (result.fits[slot]) {
                result.rescued = true;
                break;
            }
            // The missed type's first ticket; found by the place it was drawn from.
            if (place >= 0) {
                list.RemoveFirstLike(place, true);
            } else {
                list.RemoveFirst(type);
            }
        }
    }

    // The deal of a short list just filled. It takes the list from `_from`
    // as filled and gives it back itself: a copy read back from memory, or
    // handed across a call, would be stored in one shape and read in
    // another, and wait for the stores.
    template <class List, RandomRange R, class CanPlace>
    [[gnu::always_inline]] void DealShort(DealResult& result, R& random, CanPlace& canPlace) {
        const ShortTickets full = _from.ShortAsFilled();
        List list(full);
        Deal(result, list, full, random, canPlace);
        _from.SetShort(list);
    }

#ifdef TESSAROO_BIT_DEPOSIT
    // DealShort built for BMI2 as a whole, so the deposit inlines into the draws.
    template <RandomRange R, class CanPlace>
    [[gnu::target("bmi,bmi2")]] void DealByDeposit(DealResult& result, R& random,
                                                   CanPlace& canPlace) {
        DealShort<DepositTickets>(result, random, canPlace);
    }
#else
    template <RandomRange R, class CanPlace>
    void DealByDeposit(DealResult& result, R& random, CanPlace& canPlace) {
        DealShort<ShortTickets>(result, random, canPlace);
    }
#endif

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

    // A pool's band, the usual case, inline with the first draw of a deal.
    void Fill(const DrawContext& context) {
        if (context.gameType == WoodConfig::GameType::Challenge || context.diffConfigType == 0) {
            FillFixed(context);
            return;
        }
        const std::shared_ptr<const TicketSource>* band =
            context.bands != nullptr ? context.bands->FindTickets(context.score) : nullptr;
        if (band != nullptr && !(*band)->tickets.empty()) {
            _from.Fill(*band);
        }
    }
    void FillFixed(const DrawContext& context);
    void LogEmpty() const {
        if (_errorLog) {
            _errorLog(EMPTY_DRAW_LOG);
        }
    }

    TicketList _from;
    bool _hasLOrN = false;
    int _canPlaceCount = 0;
    int _sizeAtLastDraw = 0;  // of the tickets; a hint only, any value gives the same draw
    bool _bitDeposit = FastBitDeposit();
    ErrorLog _errorLog;
};

}  // namespace Tessaroo
