#pragma once

#include <array>

namespace engine {
class Random;
}

namespace Tessaroo {

// The lucky wheel's prize table, sector by sector: the amount, its kind
// (1 coins, 2 rotate power-ups) and the cumulative chance in percent. Sector
// i is centred i x 45 degrees clockwise from the top of the wheel's art, so
// it stands under the pointer when the wheel is turned by i x 45 degrees.
struct WheelPrizes {
    static constexpr int SECTOR_COUNT = 8;
    static constexpr float SECTOR_DEGREES = 45.0f;
    static constexpr int TYPE_COINS = 1;
    static constexpr int TYPE_ROTATE = 2;

    std::array<int, SECTOR_COUNT> RewardNumList{100, 2, 5, 10, 20, 1, 30, 50};
    std::array<int, SECTOR_COUNT> RewardTypeList{1, 2, 1, 1, 1, 2, 1, 1};
    std::array<int, SECTOR_COUNT> RewardPercentList{20, 45, 50, 55, 60, 80, 90, 100};

    // The first sector whose threshold is above r (0 to 99); the last one
    // for a roll beyond every threshold.
    int SectorForRoll(int r) const;
    // A uniform roll of 0 to 99 and its sector.
    int Draw(engine::Random& random) const;
};

}  // namespace Tessaroo
