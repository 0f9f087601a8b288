#include "game/dealing/BlockRamdomHelper.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/dealing/DifficultyConfig.h"

namespace Tessaroo {

BlockRamdomHelper::BlockRamdomHelper(engine::App& app, const IDealBoard& blockBoard,
                                     std::span<IDealSlot* const> blockList, const IDealRound& round)
    : _app(app),
      _blockBoard(blockBoard),
      _blockList(blockList.begin(), blockList.end()),
      _round(round) {
    _draw.SetErrorLog(
        [&log = app.Extension<engine::Log>()](std::string_view line) { log.Write(line); });
}

DrawContext BlockRamdomHelper::Context() const {
    DrawContext context;
    context.gameType = _round.GetGameType();
    context.score = _round.GetCurScore();
    WoodConfig& config = _app.Extension<WoodConfig>();
    if (context.gameType != WoodConfig::GameType::Challenge && config.diffConfigType != 0) {
        // Making the tool may settle the pool number, so it is read after.
        context.bands = &DifficultyConfig::Instance(_app).DiffTool().Datas();
    }
    context.diffConfigType = config.diffConfigType;
    return context;
}

void BlockRamdomHelper::CreateMethod(bool move) {
    std::array<bool, DealResult::SLOTS> dealt{};
    // Called once per slot in order, then once per rescue attempt on the
    // chosen slot: each call is one build of that piece.
    auto build = [&](int slot, int type) {
        IDealSlot& piece = *_blockList[static_cast<std::size_t>(slot)];
        piece.DeleteGrids();  // an empty piece has none; a full one must not lose them
        piece.ClearBlock();
        piece.SetIndex(slot);
        piece.CreateNext(move, type, {});
        const bool fits = _blockBoard.CanPlace(type);
        if (!dealt[static_cast<std::size_t>(slot)]) {
            dealt[static_cast<std::size_t>(slot)] = true;
            piece.SetGray(!fits, true);
        }
        return fits;
    };
    _lastDeal =
        _draw.CreateMethod(_app.GetRandom(), Context(), static_cast<int>(_blockList.size()), build);
}

int BlockRamdomHelper::GetRandomBlock() {
    return _draw.GetRandomBlock(_app.GetRandom(), Context());
}

int BlockRamdomHelper::GetRandomBlockCanPlace() {
    return _draw.GetRandomBlockCanPlace(_app.GetRandom(), Context(),
                                        [this](int type) { return _blockBoard.CanPlace(type); });
}

}  // namespace Tessaroo
