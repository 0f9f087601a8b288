/*
 * Tells which kind of value belongs under a stored key and whether a typed text fits that kind. A
 * key is looked up first in a table of fixed names, then against the prefixes of the numbered,
 * versioned and monthly keys. The kind found there is what StoredKindName and IsValueOfKind take.
 * Nothing here touches the store.
 */
#include "game/playerdata/StoredKeyKinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

#include "game/playerdata/LocalConfig.h"

namespace Tessaroo {

namespace {

using K = LocalConfig;

// The size must equal the number of rows: a spare slot would hold an empty name with kind Flag,
// and an empty key would then match it.
constexpr std::array<std::pair<std::string_view, StoredKind>, 37> EXACT = {{
    {K::SOUND_ENABLE, StoredKind::Flag},
    {K::MUSIC_ENABLE, StoredKind::Flag},
    {K::HAS_RATE, StoredKind::Flag},
    {K::IS_VIDEO_SHOWED, StoredKind::Flag},
    {K::NEED_GUIDE, StoredKind::Flag},
    {K::OPEN_TEMP_BOX, StoredKind::Flag},
    {K::HAS_PAY, StoredKind::Flag},
    {K::REMOVE_AD, StoredKind::Flag},
    {K::HAS_DATE, StoredKind::Flag},
    {K::HAS_DATE_GUIDE, StoredKind::Flag},
    {K::CLASSIC_BEST_SCORE_SUBMIT, StoredKind::Flag},
    {K::CLASSIC_BEST_SCORE, StoredKind::Int},
    {K::CLASSIC_CUR_SCORE, StoredKind::Int},
    {K::TODAY_PLAY_COUNT, StoredKind::Int},
    {K::TODAY_AUTO_COUNT, StoredKind::Int},
    {K::TODAY_PLAY_SCORE, StoredKind::Int},
    {K::GOLD, StoredKind::Int},
    {K::PRO_ROTATE, StoredKind::Int},
    {K::TODAY_FREE_SPIN_NUM, StoredKind::Int},
    {K::CHALLENGE_FINISH_NUM, StoredKind::Int},
    {K::ROUND_CLASSIC, StoredKind::Int},
    {K::ROUND_CHALLENGE_SUC, StoredKind::Int},
    {K::CLASSIC_BEST_SCORE_TODAY, StoredKind::Int},
    {K::LAST_GOLD, StoredKind::Int},
    {K::TUTORIAL_START, StoredKind::Int},
    {K::Task_IN_GAME_ID, StoredKind::Int},
    {K::Task_IN_GAME_PRO, StoredKind::Int},
    {K::Task_IN_GAME_INDEX, StoredKind::Int},
    {K::IS_NEW_PLAYER, StoredKind::Int},
    {K::LAST_BOARD_INFO, StoredKind::Text},
    {K::LAST_BLOCKS_INFO, StoredKind::Text},
    {K::LAST_DATE, StoredKind::Text},
    {K::TROPHY_FIRST_DAY, StoredKind::Text},
    {K::LAST_PLAY_SPIN_BY_AD, StoredKind::Text},
    {K::LAST_LOOK_AD_HOME, StoredKind::Text},
    {K::LAST_WOOD_COLOR_INFO, StoredKind::Text},
    {K::LAST_STAR_BOARD_INFO, StoredKind::Text},
}};

// The cast matters because isdigit is undefined for negative char values.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "2024-5" after "Trophy".
bool IsYearMonth(std::string_view text) {
    // Cuts at the first dash, so "2024-5-1" fails on the rest "5-1" and "-5" fails on its empty
    // year. The month's range is not checked.
    const auto dash = text.find('-');
    return dash != std::string_view::npos && AllDigits(text.substr(0, dash)) &&
           AllDigits(text.substr(dash + 1));
}

}  // namespace

std::optional<StoredKind> KindOfStoredKey(std::string_view key) {
    for (const auto& [name, kind] : EXACT) {
        if (name == key) return kind;
    }
    // Gives the text behind the prefix, or nothing when none is left: a bare "woodBlock" is
    // unknown, while a bare "HasRate" was already found in the table.
    const auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return {};
        return key.substr(prefix.size());
    };
    if (auto rest = after(K::WOOD_BLOCK); rest && AllDigits(*rest)) return StoredKind::Text;
    if (auto rest = after(K::Achieve_Cur_Finish); rest && AllDigits(*rest)) return StoredKind::Int;
    if (auto rest = after(K::Achieve_Cur_Level); rest && AllDigits(*rest)) return StoredKind::Int;
    // Any suffix will do, since a version text such as "1.2" is not digits only.
    if (after(K::CAN_GET_VERSION_REWARD)) return StoredKind::Int;
    if (auto rest = after(K::TROPHY); rest && IsYearMonth(*rest)) return StoredKind::Text;
    if (after(K::HAS_RATE)) return StoredKind::Flag;  // the per-version form
    return std::nullopt;
}

const char* StoredKindName(StoredKind kind) {
    switch (kind) {
        case StoredKind::Flag:
            return "a flag (0 or 1)";
        case StoredKind::Int:
            return "an integer";
        case StoredKind::Text:
            return "a text";
    }
    return "a value";
}

// A flag must be exactly "0" or "1", so "01" fails. An integer may have a minus but no plus or
// leading space, and "2147483648" fails because it overflows 32 bits.
bool IsValueOfKind(StoredKind kind, std::string_view value) {
    if (kind == StoredKind::Text) return true;
    if (kind == StoredKind::Flag) return value == "0" || value == "1";
    std::int32_t number = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, number);
    return !value.empty() && ec == std::errc() && ptr == end;
}

}  // namespace Tessaroo
