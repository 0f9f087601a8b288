/*
 * Converts the four holders of a saved round to comma-separated text and back, with -1 for an
 * empty holder in both directions, and supplies the key and zero-filled text of a holder's star
 * list.
 */
#include "game/round/SavedRound.h"

#include "game/util/TextEntries.h"

namespace Tessaroo::SavedRound {

std::string BlocksText(const std::array<int, HOLDER_COUNT>& types) {
    std::string text;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(types[i] < 0 ? EMPTY_HOLDER : types[i]);
    }
    return text;
}

std::array<int, HOLDER_COUNT> ParseBlocks(std::string_view text) {
    std::array<int, HOLDER_COUNT> types{};
    // Value initialization alone gives 0, which would read as a real piece type.
    types.fill(EMPTY_HOLDER);
    if (text.empty()) return types;
    TextEntries::ForEach(text, HOLDER_COUNT, [&](int i, std::string_view entry) {
        const std::optional<int> type = TextEntries::ParseInt(entry);
        if (type && *type >= 0) types[static_cast<std::size_t>(i)] = *type;
    });
    return types;
}

std::string StarListText(int cellCount) {
    std::string text;
    // Three cells give "0,0,0"; a count of zero gives empty text.
    for (int i = 0; i < cellCount; ++i) {
        if (i > 0) text += ',';
        text += '0';
    }
    return text;
}

std::string StarListKey(int index) {
    return "woodBlock" + std::to_string(index);
}

}  // namespace Tessaroo::SavedRound
