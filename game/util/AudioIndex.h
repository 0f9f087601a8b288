#pragma once

#include <cstdint>
#include <string_view>

namespace Tessaroo {

// The game's sound effects by number; the audio manager maps each to a clip.
// Some are never played, and ShowMedal has no clip at all.
enum class AudioIndex : std::int32_t {
    ClickBtn = 0,
    DropBack = 1,
    DropDown = 2,
    ClearLine = 3,
    Good = 4,
    Cool = 5,
    Excellent = 6,
    Amazing = 7,
    Revive = 8,
    NewRecord = 9,
    GameOver = 10,
    IncreaseScore = 11,
    MoveDoor = 12,
    GetGold = 13,
    Task_Gift = 14,
    Spin_Start = 15,
    Spin_Gift = 16,
    Ice_Show = 17,
    Ice_Broken = 18,
    HighScoreReward = 19,
    ShowMedal = 20,
    BestInGame = 21,
    BestInResult = 22,
    Steak1 = 23,
    Steak2 = 24,
    Steak3 = 25,
    Steak4 = 26,
    Steak5 = 27,
};

inline constexpr int AUDIO_INDEX_COUNT = 28;

// The enumerator's name ("ClearLine"); "unknown" outside the table.
std::string_view AudioIndexName(AudioIndex index);

}  // namespace Tessaroo
