#pragma once

#include <string>
#include <string_view>

namespace Tessaroo {

// The game's small stateless helpers that need no engine.
struct WoodUitl {
    // The type a piece becomes after a clockwise quarter turn. Types outside
    // 1 to 42 (and the symmetric 9 and 18) map to themselves.
    static int GetRotateBlockType(int blockType);

    // "MM:SS" of a duration; whole hours are dropped (3661 s gives "01:01").
    static std::string GetTimeStrBySecond(double seconds);

    // Dates are "month/day/year" texts; equal when all three parts are equal
    // as integers ("3/7/2021" and "03/07/2021"). Fewer than three parts, or a
    // part that is not a number, is never the same date.
    static bool IsSameDate(std::string_view date1, std::string_view date2);

    static std::string BinaryReverse(std::string_view text);
};

}  // namespace Tessaroo
