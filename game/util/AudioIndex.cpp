/*
 * Turns a sound's number into its name by direct lookup in a constant table.
 */
#include "game/util/AudioIndex.h"

#include <array>

namespace Tessaroo {

std::string_view AudioIndexName(AudioIndex index) {
    // Order must follow the enum: ClearLine is 3 and reads NAMES[3]. A name left out would still
    // compile and leave an empty entry at the end.
    static constexpr std::array<std::string_view, AUDIO_INDEX_COUNT> NAMES = {
        "ClickBtn",   "DropBack",        "DropDown",  "ClearLine",  "Good",         "Cool",
        "Excellent",  "Amazing",         "Revive",    "NewRecord",  "GameOver",     "IncreaseScore",
        "MoveDoor",   "GetGold",         "Task_Gift", "Spin_Start", "Spin_Gift",    "Ice_Show",
        "Ice_Broken", "HighScoreReward", "ShowMedal", "BestInGame", "BestInResult", "Steak1",
        "Steak2",     "Steak3",          "Steak4",    "Steak5"};
    const int value = static_cast<int>(index);
    if (value < 0 || value >= AUDIO_INDEX_COUNT) return "unknown";
    return NAMES[static_cast<std::size_t>(value)];
}

}  // namespace Tessaroo
