/*
 * Turns a 64-bit occupancy mask into comma-separated digits and back, with bit k at entry k; 64
 * digits and 63 commas make 127 characters, so the 128 reserved hold the whole text.
 */
#include "game/board/BoardText.h"

#include "game/util/TextEntries.h"

namespace Tessaroo::BoardText {

std::string Write(std::uint64_t occupied) {
    std::string text;
    text.reserve(CELL_COUNT * 2);
    for (int k = 0; k < CELL_COUNT; ++k) {
        if (k > 0) text += ',';
        text += ((occupied >> k) & 1u) ? '1' : '0';
    }
    return text;
}

std::uint64_t Read(std::string_view text) {
    std::uint64_t occupied = 0;
    if (text.empty()) return occupied;
    TextEntries::ForEach(text, CELL_COUNT, [&](int k, std::string_view entry) {
        if (TextEntries::ParseInt(entry) == 1) occupied |= std::uint64_t{1} << k;
    });
    return occupied;
}

}  // namespace Tessaroo::BoardText
