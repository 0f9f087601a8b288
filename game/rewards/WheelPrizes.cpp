/*
 * Turns a percent roll into a wheel sector by scanning the cumulative thresholds, which must
 * therefore not decrease from one sector to the next.
 */
#include "game/rewards/WheelPrizes.h"

#include "engine/core/Random.h"

namespace Tessaroo {

int WheelPrizes::SectorForRoll(int r) const {
    for (int i = 0; i < SECTOR_COUNT; ++i) {
        // The comparison is strict: a roll of 19 gives sector 0, 20 gives sector 1, and 47 passes
        // 20 and 45 to give sector 2.
        if (r < RewardPercentList[i]) return i;
    }
    return SECTOR_COUNT - 1;
}

int WheelPrizes::Draw(engine::Random& random) const {
    return SectorForRoll(random.Range(0, 100));
}

}  // namespace Tessaroo
