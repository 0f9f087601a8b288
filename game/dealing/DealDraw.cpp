#include "game/dealing/DealDraw.h"

namespace Tessaroo {

int DealDraw::GetMaxBlockType(int score) {
    const int s = score - Globals::BASE_SCORE;
    if (s < 0) {
        return Globals::MAX_BASIC_BLOCK_TYPE;
    }
    // Counted in steps so a huge score cannot overflow.
    const int steps = s / Globals::INTERVAL_SCORE + 1;
    const int maxSteps =
        (Globals::MAX_BLOCK_TYPE - Globals::MAX_BASIC_BLOCK_TYPE) / Globals::INTERVAL_BLOCK_TYPE +
        1;
    return std::min(
        Globals::MAX_BLOCK_TYPE,
        Globals::MAX_BASIC_BLOCK_TYPE + Globals::INTERVAL_BLOCK_TYPE * std::min(steps, maxSteps));
}

void DealDraw::Fill(const DrawContext& context) {
    if (context.gameType == WoodConfig::GameType::Challenge) {
        _from.assign(FROM_CHALLENGE.begin(), FROM_CHALLENGE.end());
    } else if (context.diffConfigType != 0) {
        const std::vector<int>* band =
            context.bands != nullptr ? context.bands->FindBand(context.score) : nullptr;
        if (band != nullptr) {
            _from.assign(band->begin(), band->end());
        }
    } else {
        const int m = GetMaxBlockType(context.score);
        for (int type = 0; type < m; ++type) {
            _from.push_back(type);
        }
    }
}

}  // namespace Tessaroo
