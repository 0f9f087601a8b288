/*
 * Plays one round by alternating deals and drops on a board that starts empty. A deal happens only
 * once all three slots are spent; in between, the chosen bot drops one piece per turn. The round
 * ends when the bot finds no move or the drop limit is reached. The dealer and the random bot draw
 * from separate generators, so the bot's draws do not advance the dealer's.
 */
#include "SimRound.h"

#include "GreedyBot.h"
#include "RandomBot.h"
#include "game/board/BoardMask.h"
#include "game/board/TypeFit.h"

namespace Tessaroo {

RoundOutcome SimRound::Play(engine::Random& dealRandom, engine::Random& botRandom,
                            std::vector<int>& rescueAttempts) {
    RoundOutcome outcome;
    BoardMask board;
    SimTray tray{-1, -1, -1};
    // Holds the board by reference, so the dealer tests the position as it stands at each deal.
    const auto canPlace = [&](int type) { return TypeFit::CanPlace(board, _catalogue, type); };
    while (true) {
        if (tray[0] < 0 && tray[1] < 0 && tray[2] < 0) {
            const DrawContext context{WoodConfig::GameType::Default, _diffConfigType, outcome.score,
                                      _bands};
            const DealResult deal = _dealer.CreateMethod(dealRandom, context, 3, canPlace);
            for (int i = 0; i < 3; ++i) {
                tray[static_cast<std::size_t>(i)] = deal.types[static_cast<std::size_t>(i)];
            }
            ++outcome.deals;
            if (deal.rescueSlot >= 0) {
                ++outcome.rescues;
                rescueAttempts.push_back(deal.rescueAttempts);
                if (!deal.rescued) {
                    ++outcome.rescueFailures;
                }
            }
        }
        const SimMove move = _bot == SimBotKind::Greedy
                                 ? GreedyBot::Choose(board, tray, _catalogue)
                                 : RandomBot::Choose(board, tray, _catalogue, botRandom);
        if (move.slot < 0) {
            return outcome;
        }
        auto& slot = tray[static_cast<std::size_t>(move.slot)];
        // The shape must be looked up before slot, a reference into the tray, is set to -1.
        const ClearMasks cleared = board.Drop(*_catalogue.Shape(slot), move.head);
        outcome.score += cleared.points;
        outcome.dropLog.push_back({cleared.lineCount, cleared.points});
        slot = -1;
        // The drop is counted before the test, so a limit of 1 ends the round as capped after its
        // first drop.
        if (++outcome.drops >= _maxDrops) {
            outcome.capped = true;
            return outcome;
        }
    }
}

}  // namespace Tessaroo
