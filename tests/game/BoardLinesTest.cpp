/*
 * Compares the bit arithmetic on 64-bit board masks with slow loops that look at one cell at a
 * time. A cell's bit is 8 * row + column; a full row is represented by its column 0 bit and a full
 * column by its row 0 bit. One test builds every combination of lines, the other feeds masks to
 * the helpers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/Random.h"
#include "game/board/BoardLines.h"

using namespace Tessaroo;

// The folds and the multiply tricks against cell-by-cell answers: every set
// of lines, and random masks for the byte and count helpers.
TEST(BoardLines, LineCountAndCellsForEverySetOfLines) {
    for (unsigned rows = 0; rows < 256; ++rows) {
        for (unsigned cols = 0; cols < 256; ++cols) {
            CompletedLines lines;
            std::uint64_t cells = 0;
            for (int i = 0; i < 8; ++i) {
                if ((rows >> i & 1u) != 0) {
                    lines.rowHeads |= 1ULL << (8 * i);
                    cells |= 0xFFULL << (8 * i);
                }
                if ((cols >> i & 1u) != 0) {
                    lines.colHeads |= 1ULL << i;
                    cells |= 0x0101010101010101ULL << i;
                }
            }
            // A crossing counts towards two lines but is one cell: row 0 with column 0 gives a
            // count of 2 and 8 + 8 - 1 = 15 cells.
            ASSERT_EQ(lines.Count(), std::popcount(rows) + std::popcount(cols))
                << rows << " " << cols;
            ASSERT_EQ(lines.Cells(), cells) << rows << " " << cols;
        }
    }
}

TEST(BoardLines, FoldsBytesAndCountsMatchTheCells) {
    engine::Random random(17);
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t mask =
            static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
        // A random mask seldom holds a full line, since a given line is full once in 256, so some
        // masks get one forced in.
        if (n % 3 == 0) {
            mask |= 0xFFULL << (8 * random.Range(0, 8));
        }
        if (n % 5 == 0) {
            mask |= 0x0101010101010101ULL << random.Range(0, 8);
        }
        std::uint64_t fullRows = 0, fullCols = 0, anyRows = 0, anyCols = 0;
        for (int line = 0; line < 8; ++line) {
            unsigned rowByte = 0, colByte = 0;
            for (int i = 0; i < 8; ++i) {
                // Bit i of a row byte is column i, while bit i of a column byte is row i.
                rowByte |= static_cast<unsigned>(mask >> (8 * line + i) & 1ULL) << i;
                colByte |= static_cast<unsigned>(mask >> (8 * i + line) & 1ULL) << i;
            }
            ASSERT_EQ(BoardLines::RowByte(mask, line), rowByte);
            fullRows |= static_cast<std::uint64_t>(rowByte == 0xFF) << (8 * line);
            fullCols |= static_cast<std::uint64_t>(colByte == 0xFF) << line;
            anyRows |= static_cast<std::uint64_t>(rowByte != 0) << (8 * line);
            anyCols |= static_cast<std::uint64_t>(colByte != 0) << line;
        }
        ASSERT_EQ(BoardLines::FullRowHeads(mask), fullRows);
        ASSERT_EQ(BoardLines::FullColHeads(mask), fullCols);
        ASSERT_EQ(BoardLines::RowHeads(mask), anyRows);
        ASSERT_EQ(BoardLines::ColHeads(mask), anyCols);
        ASSERT_EQ(BoardLines::CellCount(mask), std::popcount(mask));
    }
    // The two ends of the range, which random masks practically never reach.
    EXPECT_EQ(BoardLines::CellCount(~0ULL), 64);
    EXPECT_EQ(BoardLines::CellCount(0), 0);
}
