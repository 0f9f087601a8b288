#pragma once

#include <string>
#include <string_view>

namespace engine {
class App;
class Clock;
class Node;
}  // namespace engine

namespace Tessaroo {

struct WoodConfig;

// The game's small stateless helpers.
struct WoodUitl {
    // The game's debug line: "WoodLog:" and the text on stderr, only while
    // the debug switch is on (it is off in the shipped game).
    static void LogError(engine::App& app, std::string_view text);

    // Greys (or restores) the pictures of a node and of every node below it.
    static void GreyShow(engine::Node* go, bool b);
    // The drawing layer of a node and of every node below it.
    static void SetLayer(engine::Node* tf, int layer);
    // Seconds of the clock's real time, to the millisecond.
    static double getSecond(const engine::Clock& clock);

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
