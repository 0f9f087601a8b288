#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/BoardLines.h"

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

}  // namespace TicketDetail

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
    }
    static std::shared_ptr<const TicketSource> Make(std::vector<int> list) {
        return std::make_shared<const TicketSource>(std::move(list));
    }

    std::vector<int> tickets;
    std::vector<int> next;  // the next ticket of the same type, -1 at the end
    std::array<int, CHAINED_TYPES> first{};
    std::array<std::uint64_t, CHAINED_TYPES>
        where{};  // bit i: ticket i, of the first 64, is this type
};

// A deal's draw list: the first `length` tickets of a source, in order.
// Taking a ticket out clears its bit instead of moving the rest; since a type
// always loses its first remaining ticket, that one is the lowest bit of the
// type's mask in a short list, and found along its chain in a long one.
// Filling shares the source, so a deal starts without copying its tickets.
class TicketList {
public:
    void Clear() {
        _count = 0;
        _bits = 0;
        _short = true;
    }

    // The whole source, or its first `length` tickets.
    void Fill(const std::shared_ptr<const TicketSource>& source) {
        Fill(source, static_cast<int>(source->tickets.size()));
    }
    void Fill(const std::shared_ptr<const TicketSource>& source, int length) {
        if (_source != source) {
            _source = source;
        }
        _tickets = source->tickets.data();
        _length = length;
        _count = length;
        _firstHole = length;
        _short = length <= TicketSource::SHORT_LENGTH;
        if (_short) {
            _bits = length == 64 ? ~0ULL : (1ULL << length) - 1;
            return;
        }
        _bits = 0;
        _alive.assign(static_cast<std::size_t>((length + 63) / 64), ~0ULL);
        if (length % 64 != 0) {
            _alive.back() = (1ULL << (length % 64)) - 1;
        }
    }

    bool Empty() const { return _count == 0; }
    int Size() const { return _count; }

    // The k-th remaining ticket, 0 <= k < Size(), in fill order. A short
    // list always selects the bit: a branch on where the first hole is
    // would be a coin toss once a deal has taken tickets out.
    int At(int k) const {
        if (k < _firstHole) {
            return _tickets[k];
        }
        return _tickets[_short ? SelectBit(_bits, k) : LongIndex(k)];
    }

    // Takes out the first remaining ticket of `type`, if there is one.
    void RemoveFirst(int type) { RemoveFirstIf(type, true); }
    // The same when `take` holds; without a branch on it in a short list.
    void RemoveFirstIf(int type, bool take) {
        if (_count == 0) {
            return;  // possibly never filled
        }
        if (_short && type >= 0 && type < TicketSource::CHAINED_TYPES) {
            const std::uint64_t left = _source->where[static_cast<std::size_t>(type)] & _bits &
                                       (0 - static_cast<std::uint64_t>(take));
            const std::uint64_t first = left & (0 - left);
            _bits ^= first;
            _count -= static_cast<int>(first != 0);
            _firstHole = std::min(_firstHole, std::countr_zero(first));
            return;
        }
        if (take) {
            RemoveFirstBySearch(type);
        }
    }

    // The remaining tickets in order.
    std::vector<int> ToVector() const {
        std::vector<int> left;
        for (int i = 0; i < _length && _count > 0; ++i) {
            if (Alive(i)) {
                left.push_back(_tickets[i]);
            }
        }
        return left;
    }

    // The position of the k-th set bit of `bits` (k below its count): byte
    // counts, their running sums in one multiply, the bytes whose sum passes
    // k marked by a borrow in each, the first of them by its trailing zeros,
    // then a table within that byte.
    static int SelectBit(std::uint64_t bits, int k) {
        constexpr std::uint64_t ONES = BoardLines::COL0;
        constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
        std::uint64_t c = bits - ((bits >> 1) & 0x5555555555555555ULL);
        c = (c & 0x3333333333333333ULL) + ((c >> 2) & 0x3333333333333333ULL);
        c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        const std::uint64_t sums = c * ONES;  // byte i: set bits in bytes 0..i, at most 64
        // Bit 7 of a byte stays set where its sum exceeds k (no byte borrows
        // from the next: each is at least 128 - 64). The sums only grow, so
        // those bytes run to the top and the first is the lowest; there is
        // one, since k is below the count.
        const std::uint64_t over =
            ((sums | HIGHS) - ONES * static_cast<std::uint64_t>(k + 1)) & HIGHS;
        const int byte = std::countr_zero(over) >> 3;
        const auto before = static_cast<int>((sums << 8) >> (8 * byte) & 0xFF);  // bytes below it
        return 8 * byte + TicketDetail::SELECT_IN_BYTE[bits >> (8 * byte) & 0xFF][k - before];
    }

private:
    bool Alive(int index) const {
        const std::uint64_t word = _short ? _bits : _alive[static_cast<std::size_t>(index) / 64];
        return (word >> (index & 63) & 1ULL) != 0;
    }
    void Take(int index) {
        std::uint64_t& word = _short ? _bits : _alive[static_cast<std::size_t>(index) / 64];
        word &= ~(1ULL << (index & 63));
        --_count;
        _firstHole = std::min(_firstHole, index);
    }
    // Where the k-th remaining ticket of a long list lies. Kept out of line
    // with the search below, so the short list's steps inline where drawn.
    [[gnu::noinline]] int LongIndex(int k) const {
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
            Take(index);
        }
    }

    std::shared_ptr<const TicketSource> _source;
    const int* _tickets = nullptr;      // the source's tickets
    std::uint64_t _bits = 0;            // a short list's tickets still in, bit i: ticket i
    std::vector<std::uint64_t> _alive;  // the same for a long list, 64 tickets a word
    int _length = 0;
    int _count = 0;
    int _firstHole = 0;  // a long list's first ticket taken out, _length when none
    bool _short = true;
};

}  // namespace Tessaroo
