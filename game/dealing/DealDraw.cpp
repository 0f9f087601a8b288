/*
 * Supplies DealDraw's fixed draw lists, with FillFixed giving a challenge its own list and other
 * games the shared range, cut to as many types as GetMaxBlockType allows for the score.
 */
#include "game/dealing/DealDraw.h"

namespace Tessaroo {

int DealDraw::GetMaxBlockType(int score) {
    const int s = score - Globals::BASE_SCORE;
    if (s < 0) {
        return Globals::MAX_BASIC_BLOCK_TYPE;
    }
    // Counted in steps so a huge score cannot overflow.
    const int steps = s / Globals::INTERVAL_SCORE + 1;
    // By the header's figures this is (34 - 19) / 2 + 1 = 8 steps, enough to reach 35, which the
    // outer min cuts to 34.
    const int maxSteps =
        (Globals::MAX_BLOCK_TYPE - Globals::MAX_BASIC_BLOCK_TYPE) / Globals::INTERVAL_BLOCK_TYPE +
        1;
    return std::min(
        Globals::MAX_BLOCK_TYPE,
        Globals::MAX_BASIC_BLOCK_TYPE + Globals::INTERVAL_BLOCK_TYPE * std::min(steps, maxSteps));
}

void DealDraw::FillFixed(const DrawContext& context) {
    // The fixed lists are built once; a pool's bands come with theirs.
    static const std::shared_ptr<const TicketSource> challenge =
        TicketSource::Make({FROM_CHALLENGE.begin(), FROM_CHALLENGE.end()});
    static const std::shared_ptr<const TicketSource> range = [] {
        std::vector<int> types;
        for (int type = 0; type < Globals::MAX_BLOCK_TYPE; ++type) {
            types.push_back(type);
        }
        return TicketSource::Make(std::move(types));
    }();
    if (context.gameType == WoodConfig::GameType::Challenge) {
        _from.Fill(challenge);
    } else {
        // The limit goes with the fill, so one list serves all scores.
        _from.Fill(range, GetMaxBlockType(context.score));
    }
}

}  // namespace Tessaroo
