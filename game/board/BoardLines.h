#pragma once

#include <bit>
#include <cstdint>

namespace Tessaroo {

// Rows and columns of a 64-bit board mask (bit = row * 8 + column), folded
// with a handful of shifts. A row is named by bit 8 * r ("row head"), a
// column by bit c ("column head"), so a set of lines is itself a mask.
namespace BoardLines {

inline constexpr std::uint64_t ROW0 = 0xFFULL;
inline constexpr std::uint64_t COL0 = 0x0101010101010101ULL;

// Set bits of a mask. Plain x86-64 has no popcount instruction and the
// library's fallback is a call, so there it is the few shifts and one multiply.
constexpr int CellCount(std::uint64_t cells) {
#if defined(__x86_64__) && !defined(__POPCNT__)
    cells -= (cells >> 1) & 0x5555555555555555ULL;
    cells = (cells & 0x3333333333333333ULL) + ((cells >> 2) & 0x3333333333333333ULL);
    cells = (cells + (cells >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((cells * COL0) >> 56);
#else
    return std::popcount(cells);
#endif
}

// Bit 8 * r is set when row r is full.
constexpr std::uint64_t FullRowHeads(std::uint64_t cells) {
    std::uint64_t r = cells & (cells >> 1);
    r &= r >> 2;
    r &= r >> 4;
    return r & COL0;
}

// Bit c is set when column c is full.
constexpr std::uint64_t FullColHeads(std::uint64_t cells) {
    std::uint64_t c = cells & (cells >> 8);
    c &= c >> 16;
    c &= c >> 32;
    return c & ROW0;
}

// Bit 8 * r is set when row r holds any of the cells.
constexpr std::uint64_t RowHeads(std::uint64_t cells) {
    std::uint64_t r = cells | (cells >> 1);
    r |= r >> 2;
    r |= r >> 4;
    return r & COL0;
}

// Bit c is set when column c holds any of the cells.
constexpr std::uint64_t ColHeads(std::uint64_t cells) {
    std::uint64_t c = cells | (cells >> 8);
    c |= c >> 16;
    c |= c >> 32;
    return c & ROW0;
}

// Every cell of the named rows and columns. The heads are disjoint bits, so
// the products carry nothing.
constexpr std::uint64_t LineCells(std::uint64_t rowHeads, std::uint64_t colHeads) {
    return rowHeads * ROW0 | colHeads * COL0;
}

// Row r of the mask as a byte, bit c = column c.
constexpr unsigned RowByte(std::uint64_t cells, int row) {
    return static_cast<unsigned>(cells >> (8 * row) & ROW0);
}

}  // namespace BoardLines

// The rows and columns a drop completes.
struct CompletedLines {
    std::uint64_t rowHeads = 0;  // bit 8 * r: row r
    std::uint64_t colHeads = 0;  // bit c: column c

    // Row heads sit one to a byte; the column heads are spread likewise (bit
    // c to byte 7 - c, the partial products never meet), and one multiply
    // sums all the bytes into the top one.
    int Count() const {
        const std::uint64_t spread = ((colHeads * 0x8040201008040201ULL) >> 7) & BoardLines::COL0;
        return static_cast<int>(((rowHeads + spread) * BoardLines::COL0) >> 56);
    }
    std::uint64_t Cells() const { return BoardLines::LineCells(rowHeads, colHeads); }

    friend bool operator==(const CompletedLines&, const CompletedLines&) = default;
};

}  // namespace Tessaroo
