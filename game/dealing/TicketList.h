#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/BoardLines.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSAROO_BIT_DEPOSIT 1
#endif

namespace Tessaroo {

namespace TicketDetail {

// SELECT_IN_BYTE[b][k]: the position of the k-th set bit of byte b.
constexpr std::array<std::array<std::uint8_t, 8>, 256> MakeSelect() {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int k = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((b >> bit & 1) != 0) {
                table[static_cast<std::size_t>(b)][static_cast<std::size_t>(k++)] =
                    static_cast<std::uint8_t>(bit);
            }
        }
    }
    return table;
}
inline constexpr auto SELECT_IN_BYTE = MakeSelect();

inline constexpr std::uint64_t ONES = BoardLines::COL0;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// Byte i: the set bits in bytes 0..i of `bits`, at most 64. Byte counts,
// their running sums in one multiply.
constexpr std::uint64_t RunningCounts(std::uint64_t bits) {
    std::uint64_t c = bits - ((bits >> 1) & 0x5555555555555555ULL);
    c = (c & 0x3333333333333333ULL) + ((c >> 2) & 0x3333333333333333ULL);
    c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return c * ONES;
}

// The position of the k-th set bit of `bits` (k below its count), given its
// running counts: the bytes whose sum passes k marked by a borrow in each,
// the first of them by its trailing zeros, then a table within that byte.
inline int SelectBit(std::uint64_t bits, std::uint64_t sums, int k) {
    // Bit 7 of a byte stays set where its sum exceeds k (no byte borrows
    // from the next: each is at least 128 - 64). The sums only grow, so
    // those bytes run to the top and the first is the lowest; there is
    // one, since k is below the count.
    const std::uint64_t over = ((sums | HIGHS) - ONES * static_cast<std::uint64_t>(k + 1)) & HIGHS;
    const int byte = std::countr_zero(over) >> 3;
    const auto before = static_cast<int>((sums << 8) >> (8 * byte) & 0xFF);  // bytes below it
    return 8 * byte + SELECT_IN_BYTE[bits >> (8 * byte) & 0xFF][k - before];
}

}  // namespace TicketDetail

// What drawing a ticket does, by its type: a type of the group takes one
// ticket of each group type out, the first time in a deal; any other type
// from SINGLE_FROM up takes its own ticket out; the others stay.
namespace TicketKind {
inline constexpr int SINGLE_FROM = 12;
inline constexpr int GROUP_FIRST = 14;
inline constexpr int GROUP_LAST = 18;
constexpr bool InGroup(int type) {
    return type >= GROUP_FIRST && type <= GROUP_LAST;
}
}  // namespace TicketKind

// A list of tickets as filled, built once: each type's tickets are chained in
// order, so the first remaining ticket of a type is found without a search;
// in a short list each type's tickets are also one mask.
struct TicketSource {
    // Types below this have their chain; others (never in sound data) are searched.
    static constexpr int CHAINED_TYPES = 64;
    // A list this short keeps its remaining tickets in one word.
    static constexpr int SHORT_LENGTH = 64;

    explicit TicketSource(std::vector<int> list) : tickets(std::move(list)) {
        next.assign(tickets.size(), -1);
        first.fill(-1);
        std::array<int, CHAINED_TYPES> last{};
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            const int type = tickets[i];
            if (type < 0 || type >= CHAINED_TYPES) {
                continue;
            }
            const auto t = static_cast<std::size_t>(type);
            if (first[t] < 0) {
                first[t] = static_cast<int>(i);
            } else {
                next[static_cast<std::size_t>(last[t])] = static_cast<int>(i);
            }
            last[t] = static_cast<int>(i);
            if (i < SHORT_LENGTH) {
                where[t] |= 1ULL << i;
            }
        }
        const std::size_t shortEnd = std::min<std::size_t>(tickets.size(), SHORT_LENGTH);
        shortBits = shortEnd == 64 ? ~0ULL : (1ULL << shortEnd) - 1;
        shortSums = TicketDetail::RunningCounts(shortBits);
        // Searched pairwise, so types outside the chained range get theirs too.
        for (std::size_t i = 0; i < shortEnd; ++i) {
            for (std::size_t j = 0; j < shortEnd; ++j) {
                if (tickets[j] == tickets[i]) {
                    sameAs[i] |= 1ULL << j;
                }
            }
            const std::uint64_t bit = 1ULL << i;
            if (TicketKind::InGroup(tickets[i])) {
                groupPlaces |= bit;
            } else if (tickets[i] >= TicketKind::SINGLE_FROM) {
                (sameAs[i] == bit ? takenAlone : takenShared) |= bit;
            }
        }
    }
    static std::shared_ptr<const TicketSource> Make(std::vector<int> list) {
        return std::make_shared<const TicketSource>(std::move(list));
    }

    std::vector<int> tickets;
    std::vector<int> next;  // the next ticket of the same type, -1 at the end
    std::array<int, CHAINED_TYPES> first{};
    std::array<std::uint64_t, CHAINED_TYPES>
        where{};  // bit i: ticket i, of the first 64, is this type
    // Bit j of entry i: tickets i and j, both of the first 64, are of one
    // type. A draw reads it by the ticket's place, in the same step as the
    // ticket, rather than by its type once the ticket is read.
    std::array<std::uint64_t, SHORT_LENGTH> sameAs{};
    // A short list filled with the whole source: its tickets and their running counts.
    std::uint64_t shortBits = 0;
    std::uint64_t shortSums = 0;
    // Of the first 64 tickets, by what drawing one takes out (see
    // TicketKind): the group's; its own, being its type's only ticket, so
    // a draw knows what goes by the place alone; its type's first, found
    // through sameAs.
    std::uint64_t groupPlaces = 0;
    std::uint64_t takenAlone = 0;
    std::uint64_t takenShared = 0;
};

// A list of at most 64 tickets of a source as one word, bit i for ticket i,
// with the running counts a draw selects by. A value small enough for a
// deal to keep in registers from draw to draw.
class ShortTickets {
public:
    ShortTickets() = default;
    // The first `length` tickets, length at most 64.
    ShortTickets(const TicketSource& source, int length)
        : _source(&source), _tickets(source.tickets.data()), _count(length) {
        const bool whole = length == static_cast<int>(source.tickets.size());
        _bits = whole ? source.shortBits : length == 64 ? ~0ULL : (1ULL << length) - 1;
        _sums = whole ? source.shortSums : TicketDetail::RunningCounts(_bits);
    }

    bool Empty() const { return _count == 0; }
    int Size() const { return _count; }
    // Where the k-th remaining ticket lies, 0 <= k < Size(): always the
    // select, as a shortcut taken while no ticket is out would be a coin
    // toss once a deal has taken some.
    int PlaceOf(int k) const { return TicketDetail::SelectBit(_bits, _sums, k); }
    int TicketAt(int place) const { return _tickets[place]; }
    std::uint64_t Bits() const { return _bits; }
    bool Alive(int place) const { return (_bits >> (place & 63) & 1ULL) != 0; }

    // Takes out the first remaining ticket of `type`, if there is one.
    void RemoveFirst(int type) {
        if (_count == 0) {
            return;  // possibly never filled
        }
        if (type >= 0 && type < TicketSource::CHAINED_TYPES) {
            TakeFirstOf(_source->where[static_cast<std::size_t>(type)], true);
            return;
        }
        for (std::uint64_t rest = _bits; rest != 0; rest &= rest - 1) {
            if (_tickets[std::countr_zero(rest)] == type) {
                TakeFirstOf(rest, true);
                return;
            }
        }
    }
    // The first remaining ticket of the type of the one at `place`, when
    // `take` holds, with no branch on it: the type's tickets are read by the
    // place, in the same step as the ticket itself.
    void RemoveFirstLike(int place, bool take) {
        TakeFirstOf(_source->sameAs[static_cast<std::size_t>(place)], take);
    }
    // Takes out the remaining ticket whose place is the one bit of
    // `placeBit`; nothing for 0. The running counts follow without being
    // counted again: every byte from that bit's up loses one, and those are
    // the bytes whose top bit the bit's negation sets.
    void TakePlace(std::uint64_t placeBit) {
        _bits ^= placeBit;
        _sums -= ((0 - placeBit) & TicketDetail::HIGHS) >> 7;
        _count -= static_cast<int>(placeBit != 0);
    }

protected:
    const TicketSource* Source() const { return _source; }

private:
    // Takes the lowest remaining ticket of `tickets` out when `take` holds.
    void TakeFirstOf(std::uint64_t tickets, bool take) {
        const std::uint64_t left = tickets & _bits & (0 - static_cast<std::uint64_t>(take));
        TakePlace(left & (0 - left));
    }

    const TicketSource* _source = nullptr;
    const int* _tickets = nullptr;  // the source's tickets
    std::uint64_t _bits = 0;        // the tickets still in
    std::uint64_t _sums = 0;        // RunningCounts(_bits), kept as tickets go
    int _count = 0;
};

#ifdef TESSAROO_BIT_DEPOSIT
// Whether this CPU deposits bits (BMI2) quickly: not the first two Zen
// generations, whose deposit is microcoded and takes longer than the select.
inline bool FastBitDeposit() {
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") &&
           !__builtin_cpu_is("znver2");
}

// A short list that selects its k-th ticket with one bit deposit: the bit
// of k spread over the tickets still in lands on that ticket. Only called
// from code built for BMI2, and only where FastBitDeposit() holds. The
// select gives the place as a bit, which the source's place masks tell
// what the draw takes out; a list with tickets in always has its source.
class DepositTickets : public ShortTickets {
public:
    explicit DepositTickets(const ShortTickets& list) : ShortTickets(list) {}
    [[gnu::target("bmi,bmi2")]] std::uint64_t PlaceBitOf(int k) const {
        return _pdep_u64(1ULL << k, Bits());
    }
    std::uint64_t GroupPlaces() const { return Source()->groupPlaces; }
    std::uint64_t TakenAlone() const { return Source()->takenAlone; }
    std::uint64_t TakenShared() const { return Source()->takenShared; }
};
#else
inline bool FastBitDeposit() {
    return false;
}
#endif

// A deal's draw list: the first `length` tickets of a source, in order.
// Taking a ticket out clears its bit instead of moving the rest; since a type
// always loses its first remaining ticket, that one is the lowest bit of the
// type's mask in a short list, and found along its chain in a long one.
// Filling shares the source, so a deal starts without copying its tickets.
class TicketList {
public:
    void Clear() {
        _short = true;
        _shortList = ShortTickets();
        _length = 0;
    }

    // The whole source, or its first `length` tickets.
    void Fill(const std::shared_ptr<const TicketSource>& source) {
        Fill(source, static_cast<int>(source->tickets.size()));
    }
    void Fill(const std::shared_ptr<const TicketSource>& source, int length) {
        if (_source != source) {
            _source = source;
        }
        _short = length <= TicketSource::SHORT_LENGTH;
        _length = length;
        if (_short) {
            _shortList = ShortTickets(*source, length);
            return;
        }
        _tickets = source->tickets.data();
        _count = length;
        _firstHole = length;
        _alive.assign(static_cast<std::size_t>((length + 63) / 64), ~0ULL);
        if (length % 64 != 0) {
            _alive.back() = (1ULL << (length % 64)) - 1;
        }
    }

    // A short list's state, for a deal to draw from a copy of and give back.
    bool IsShort() const { return _short; }
    const ShortTickets& Short() const { return _shortList; }
    void SetShort(const ShortTickets& list) { _shortList = list; }
    // The short list as Fill left it, built again from its source and
    // length. Read back instead, the copy Fill has just stored would wait
    // for those stores: they are narrower than the reads of a copy.
    ShortTickets ShortAsFilled() const {
        if (!_short || _length == 0) {
            return {};  // cleared, or long
        }
        return {*_source, _length};
    }

    bool Empty() const { return Size() == 0; }
    int Size() const { return _short ? _shortList.Size() : _count; }

    // The k-th remaining ticket, 0 <= k < Size(), in fill order.
    int At(int k) const { return TicketAt(PlaceOf(k)); }
    // Where that ticket lies in the source.
    int PlaceOf(int k) const {
        if (_short) {
            return _shortList.PlaceOf(k);
        }
        return k < _firstHole ? k : LongPlace(k);
    }
    // The ticket at a place PlaceOf gave.
    int TicketAt(int place) const { return _short ? _shortList.TicketAt(place) : _tickets[place]; }

    // Takes out the first remaining ticket of `type`, if there is one.
    void RemoveFirst(int type) {
        if (_short) {
            _shortList.RemoveFirst(type);
        } else {
            RemoveFirstBySearch(type);
        }
    }
    // That of the type of the remaining ticket at `place`, when `take` holds.
    void RemoveFirstLike(int place, bool take) {
        if (_short) {
            _shortList.RemoveFirstLike(place, take);
        } else if (take) {
            RemoveFirstBySearch(_tickets[place]);
        }
    }

    // The remaining tickets in order.
    std::vector<int> ToVector() const {
        std::vector<int> left;
        const int length = _short ? TicketSource::SHORT_LENGTH : _length;
        for (int i = 0; i < length && Size() > 0; ++i) {
            if (Alive(i)) {
                left.push_back(TicketAt(i));
            }
        }
        return left;
    }

    // The position of the k-th set bit of `bits` (k below its count).
    static int SelectBit(std::uint64_t bits, int k) {
        return TicketDetail::SelectBit(bits, TicketDetail::RunningCounts(bits), k);
    }

private:
    bool Alive(int index) const {
        if (_short) {
            return _shortList.Alive(index);
        }
        return (_alive[static_cast<std::size_t>(index) / 64] >> (index & 63) & 1ULL) != 0;
    }
    // Where the k-th remaining ticket of a long list lies. Kept out of line
    // with the search below, so the short list's steps inline where drawn.
    [[gnu::noinline]] int LongPlace(int k) const {
        std::size_t word = 0;
        for (;; ++word) {
            const int here = BoardLines::CellCount(_alive[word]);
            if (k < here) {
                break;
            }
            k -= here;
        }
        return static_cast<int>(word * 64) + SelectBit(_alive[word], k);
    }
    // A long list along the type's chain; a type without one ticket by ticket.
    [[gnu::noinline]] void RemoveFirstBySearch(int type) {
        int index = -1;
        if (type >= 0 && type < TicketSource::CHAINED_TYPES) {
            index = _source->first[static_cast<std::size_t>(type)];
            while (index >= 0 && (index >= _length || !Alive(index))) {
                index = index >= _length ? -1 : _source->next[static_cast<std::size_t>(index)];
            }
        } else {
            for (int i = 0; i < _length && index < 0; ++i) {
                if (_tickets[i] == type && Alive(i)) {
                    index = i;
                }
            }
        }
        if (index >= 0) {
            _alive[static_cast<std::size_t>(index) / 64] &= ~(1ULL << (index & 63));
            --_count;
            _firstHole = std::min(_firstHole, index);
        }
    }

    std::shared_ptr<const TicketSource> _source;
    bool _short = true;
    ShortTickets _shortList;  // the list while it is short; empty when cleared
    int _length = 0;          // as filled, short or long
    // A long list: its tickets, those still in 64 a word, how many, and the
    // first place taken out (_length when none).
    const int* _tickets = nullptr;
    std::vector<std::uint64_t> _alive;
    int _count = 0;
    int _firstHole = 0;
};

}  // namespace Tessaroo
