#pragma once

#include <algorithm>
#include <array>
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
// order, so the first remaining ticket of a type is found without a search.
struct TicketSource {
    // Types below this have their chain; others (never in sound data) are searched.
    static constexpr int CHAINED_TYPES = 64;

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
        }
    }
    static std::shared_ptr<const TicketSource> Make(std::vector<int> list) {
        return std::make_shared<const TicketSource>(std::move(list));
    }

    std::vector<int> tickets;
    std::vector<int> next;  // the next ticket of the same type, -1 at the end
    std::array<int, CHAINED_TYPES> first{};
};

// A deal's draw list: the first `length` tickets of a source, in order.
// Taking a ticket out clears its bit instead of moving the rest; since a type
// always loses its first remaining ticket, that one is found along its chain.
// Filling shares the source, so a deal starts without copying its tickets.
class TicketList {
public:
    void Clear() { _count = 0; }

    // The whole source, or its first `length` tickets.
    void Fill(const std::shared_ptr<const TicketSource>& source) {
        Fill(source, static_cast<int>(source->tickets.size()));
    }
    void Fill(const std::shared_ptr<const TicketSource>& source, int length) {
        if (_source != source) {
            _source = source;
        }
        _length = length;
        _count = length;
        _firstHole = length;
        _alive.assign(static_cast<std::size_t>((length + 63) / 64), ~0ULL);
        if (length % 64 != 0) {
            _alive.back() = (1ULL << (length % 64)) - 1;
        }
    }

    bool Empty() const { return _count == 0; }
    int Size() const { return _count; }

    // The k-th remaining ticket, 0 <= k < Size(), in fill order.
    int At(int k) const {
        if (k < _firstHole) {
            return _source->tickets[static_cast<std::size_t>(k)];  // nothing taken out before it
        }
        std::size_t word = 0;
        for (;; ++word) {
            const int here = BoardLines::CellCount(_alive[word]);
            if (k < here) {
                break;
            }
            k -= here;
        }
        return _source->tickets[word * 64 + static_cast<std::size_t>(SelectBit(_alive[word], k))];
    }

    // Takes out the first remaining ticket of `type`, if there is one.
    void RemoveFirst(int type) {
        if (_count == 0) {
            return;
        }
        int index = -1;
        if (type >= 0 && type < TicketSource::CHAINED_TYPES) {
            index = _source->first[static_cast<std::size_t>(type)];
            while (index >= 0 && (index >= _length || !Alive(index))) {
                index = index >= _length ? -1 : _source->next[static_cast<std::size_t>(index)];
            }
        } else {
            for (int i = 0; i < _length && index < 0; ++i) {
                if (_source->tickets[static_cast<std::size_t>(i)] == type && Alive(i)) {
                    index = i;
                }
            }
        }
        if (index < 0) {
            return;
        }
        _alive[static_cast<std::size_t>(index) / 64] &= ~(1ULL << (index & 63));
        --_count;
        _firstHole = std::min(_firstHole, index);
    }

    // The remaining tickets in order.
    std::vector<int> ToVector() const {
        std::vector<int> left;
        for (int i = 0; i < _length && _count > 0; ++i) {
            if (Alive(i)) {
                left.push_back(_source->tickets[static_cast<std::size_t>(i)]);
            }
        }
        return left;
    }

    // The position of the k-th set bit of `bits` (k below its count): byte
    // counts, their running sums in one multiply, the byte where the sum
    // passes k found by a borrow in each byte, then a table within the byte.
    static int SelectBit(std::uint64_t bits, int k) {
        constexpr std::uint64_t ONES = BoardLines::COL0;
        std::uint64_t c = bits - ((bits >> 1) & 0x5555555555555555ULL);
        c = (c & 0x3333333333333333ULL) + ((c >> 2) & 0x3333333333333333ULL);
        c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        const std::uint64_t sums = c * ONES;  // byte i: set bits in bytes 0..i, at most 64
        // Bit 7 of a byte stays set where its sum exceeds k; the bytes below
        // the first such byte are counted.
        const std::uint64_t over =
            ((sums | 0x8080808080808080ULL) - ONES * static_cast<std::uint64_t>(k + 1)) &
            0x8080808080808080ULL;
        const auto byte = static_cast<int>((((~over & 0x8080808080808080ULL) >> 7) * ONES) >> 56);
        const int before = byte == 0 ? 0 : static_cast<int>(sums >> (8 * byte - 8) & 0xFF);
        return 8 * byte + TicketDetail::SELECT_IN_BYTE[bits >> (8 * byte) & 0xFF][k - before];
    }

private:
    bool Alive(int index) const {
        return (_alive[static_cast<std::size_t>(index) / 64] >> (index & 63) & 1ULL) != 0;
    }

    std::shared_ptr<const TicketSource> _source;
    std::vector<std::uint64_t> _alive;  // bit i: ticket i still in
    int _length = 0;
    int _count = 0;
    int _firstHole = 0;  // the first ticket taken out, _length when none
};

}  // namespace Tessaroo
