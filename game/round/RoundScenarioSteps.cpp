/*
 * Gives scenario scripts a way to set up a round, check what it shows and aim the pointer at a
 * board cell. AddRoundScenarioSteps hooks the handlers into ScenarioHooks by keyword; a handler
 * gets the words after its keyword and returns nothing on success or a text saying what went
 * wrong. Apart from the steps that load a scene, handlers work on the running GameScene and report
 * an error when there is none. Boards are written as rows of letters joined by "/", and checks
 * build the same notation from the live board so a failure shows what was there.
 */
#include "game/round/RoundScenarioSteps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scenario/ScenarioHooks.h"
#include "engine/scene/SceneManager.h"
#include "game/board/BlockBoard.h"
#include "game/board/BoardGeometry.h"
#include "game/board/Globals.h"
#include "game/board/GridPool.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodGrid.h"
#include "game/playerdata/DateText.h"
#include "game/round/GameScene.h"
#include "game/round/IncreaseScore.h"
#include "game/util/TextEntries.h"

namespace Tessaroo {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

constexpr const char* GAME_SCENE = "Game";

// The ice state a board letter stands for; nothing for a letter that is no cell.
std::optional<int> CellIce(char letter) {
    switch (letter) {
        case 'o':
            return 0;
        case 'h':
            return 1;
        case 'f':
            return 2;
        default:
            return std::nullopt;
    }
}

// The mode and date are stored before the load so the new scene finds them when it starts. A
// classic round leaves the previous challenge date as it was.
Result LoadRound(engine::App& app, WoodConfig::GameType type, const std::string& date) {
    WoodConfig& config = app.Extension<WoodConfig>();
    config.mGameType = type;
    if (type == WoodConfig::GameType::Challenge) config.Challenge_Date = date;
    app.Scenes().LoadScene(GAME_SCENE);
    return std::nullopt;
}

// Eight rows of eight board letters joined by "/", or what is wrong with the text.
Result ParseRows(const std::string& rows, std::vector<std::string>& lines) {
    // Rows are appended to `lines`, so the caller must pass an empty vector or the row count comes
    // out wrong.
    std::string line;
    // The added "/" closes the last row, which would otherwise never be pushed. An empty text thus
    // yields one empty row and fails the row count.
    for (char c : rows + "/") {
        if (c != '/') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (lines.size() != Globals::ROW) return std::string("expected 8 rows joined by /");
    for (const std::string& row : lines) {
        if (row.size() != Globals::COL) return "a row of " + std::to_string(row.size()) + ", not 8";
        for (char c : row) {
            if (c != '.' && !CellIce(c)) return "unknown cell '" + std::string(1, c) + "'";
        }
    }
    return std::nullopt;
}

// Does no range check: use it only on lines that ParseRows has accepted.
char LetterAt(const std::vector<std::string>& lines, int row, int col) {
    return lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// The letter a board cell shows: its ice as the player sees it.
char ShownLetter(const WoodGrid* grid) {
    if (!grid) return '.';
    // Full ice is tested before half, so a cell with both overlays visible counts as 'f'.
    // Visibility is taken through the whole hierarchy, so an overlay under a hidden parent does
    // not count.
    if (grid->imgIceAll && grid->imgIceAll->ActiveInHierarchy()) return 'f';
    if (grid->imgIceHalf && grid->imgIceHalf->ActiveInHierarchy()) return 'h';
    return 'o';
}

Result SetBoard(engine::App& app, GameScene& round, const std::string& rows) {
    BlockBoard* board = round.blockBoard;
    GridPool* pool = GridPool::Instance(app);
    if (!board || !pool) return std::string("the round has no board or no cell pool");
    std::vector<std::string> lines;
    // Parsed before the board is cleared, so a mistyped text leaves the current board untouched.
    if (auto error = ParseRows(rows, lines)) return error;
    board->ClearBoard();
    for (int i = 0; i < Globals::ROW; ++i) {
        for (int j = 0; j < Globals::COL; ++j) {
            const auto ice = CellIce(LetterAt(lines, i, j));
            if (!ice) continue;
            WoodGrid* grid = pool->Get();
            // Running out here stops the step with the cells placed so far still on the board.
            if (!grid) return std::string("the cell pool is empty");
            board->PutGrid({i, j}, grid);
            // 'o' gives state 0 and needs no call; 'h' sets 1 and 'f' sets 2.
            if (*ice > 0) grid->SetIceState(*ice);
        }
    }
    return std::nullopt;
}

// Compares the visible board with the wanted one cell by cell. The loop goes on after a mismatch
// so that the message can quote the whole board, ready to be compared with the script's line.
Result ExpectBoard(engine::App& app, const Args& args) {
    if (args.size() != 1) return std::string("expected 'expect board ROW/ROW/...'");
    std::vector<std::string> lines;
    if (auto error = ParseRows(args[0], lines)) return error;
    GameScene* round = GameScene::instance(app);
    if (!round || !round->blockBoard) return std::string("no round is running");
    std::string shown;
    bool same = true;
    for (int i = 0; i < Globals::ROW; ++i) {
        if (i > 0) shown += '/';
        for (int j = 0; j < Globals::COL; ++j) {
            const char letter = ShownLetter(round->blockBoard->GetGrid({i, j}));
            shown += letter;
            same = same && letter == LetterAt(lines, i, j);
        }
    }
    if (same) return std::nullopt;
    return "the board shows " + shown;
}

// The drag preview as the player sees it: '.' an empty cell, 'o' wood, '*'
// wood lit as part of a line the drop would clear, '+' the landing ghost on
// an empty cell ('?' a ghost over wood, which never belongs there).
Result ExpectPreview(engine::App& app, const Args& args) {
    if (args.size() != 1) return std::string("expected 'expect preview ROW/ROW/...'");
    GameScene* round = GameScene::instance(app);
    if (!round || !round->blockBoard) return std::string("no round is running");
    const BlockBoard& board = *round->blockBoard;
    // One bit per board cell, set where a landing ghost is visible; the 64 cells of an 8 by 8
    // board just fit. Collecting them first lets the loop below ask for each cell without
    // searching the ghosts again.
    std::uint64_t ghosts = 0;
    for (const engine::Node* pre : board.preGrids) {
        if (!pre || !pre->ActiveInHierarchy()) continue;
        const auto at = BoardGeometry::GetCoordsByPos(pre->localPosition.x, pre->localPosition.y);
        // A ghost whose position maps to no cell is left out.
        if (at) ghosts |= std::uint64_t{1} << at->Index();
    }
    std::string shown;
    for (int i = 0; i < Globals::ROW; ++i) {
        if (i > 0) shown += '/';
        for (int j = 0; j < Globals::COL; ++j) {
            const WoodGrid* grid = board.GetGrid({i, j});
            const bool ghost = (ghosts >> Coord{i, j}.Index()) & 1;
            // The ghost is decided first: over an empty cell it gives '+', over wood '?', even if
            // that wood is lit. Without a ghost, a missing grid gives '.', and wood splits into
            // '*' and 'o'.
            shown += ghost ? (grid ? '?' : '+') : !grid ? '.' : grid->IsLit() ? '*' : 'o';
        }
    }
    // The wanted text is compared as it stands, not through ParseRows, which would refuse '*', '+'
    // and '?'. A malformed text therefore shows up as a plain mismatch.
    if (shown == args[0]) return std::nullopt;
    return "the board shows " + shown;
}

// Replaces the pieces in all holders from a comma-separated list of types. The whole list is
// parsed and counted before any holder is touched, so a bad entry changes nothing.
Result SetPieces(GameScene& round, const std::string& list) {
    std::vector<int> types;
    std::string entry;
    // The added comma closes the last entry, as the added "/" does for board rows.
    for (char c : list + ",") {
        if (c != ',') {
            entry += c;
            continue;
        }
        const auto type = TextEntries::ParseInt(entry);
        if (!type) return "not a piece type: '" + entry + "'";
        types.push_back(*type);
        entry.clear();
    }
    if (types.size() != GameScene::HOLDER_COUNT) return std::string("expected four types");
    for (int i = 0; i < GameScene::HOLDER_COUNT; ++i) {
        WoodBlock* block = round.GetBlock(i);
        // A missing holder ends the step here; the holders before it already have their new
        // pieces.
        if (!block) return std::string("the round has no holder ") + std::to_string(i);
        // The old piece is removed and the index set before a new one is made, so a negative type
        // leaves the holder empty.
        block->DeleteGrids();
        block->ClearBlock();
        block->SetIndex(i);
        const int type = types[static_cast<std::size_t>(i)];
        // With "3,-1,-1,-1" holder 0 gets a piece of type 3 and the other three stay empty.
        if (type >= 0) block->CreateNext(false, type, "");
    }
    return std::nullopt;
}

Result ExpectCells(engine::App& app, const Args& args) {
    if (args.size() != 1) return std::string("expected 'expect cells N'");
    const auto wanted = TextEntries::ParseInt(args[0]);
    if (!wanted) return std::string("expected a number");
    GameScene* round = GameScene::instance(app);
    if (!round || !round->blockBoard) return std::string("no round is running");
    int cells = 0;
    for (const auto& row : round->blockBoard->GetGridList()) {
        // The comparison adds 1 for each occupied cell and 0 for an empty one, whatever its ice.
        for (const WoodGrid* grid : row) cells += grid != nullptr;
    }
    if (cells == *wanted) return std::nullopt;
    return "the board holds " + std::to_string(cells) + " cells";
}

Result ExpectPieces(engine::App& app, const Args& args) {
    if (args.size() != 1) return std::string("expected 'expect pieces A,B,C,D'");
    GameScene* round = GameScene::instance(app);
    if (!round) return std::string("no round is running");
    std::string shown;
    for (int i = 0; i < GameScene::HOLDER_COUNT; ++i) {
        const WoodBlock* block = round->GetBlock(i);
        if (i > 0) shown += ',';
        // A missing holder and an empty one both read as -1, the same mark that empties a holder
        // in 'round pieces'.
        shown += std::to_string(block && !block->IsEmpty() ? block->BlockType() : -1);
    }
    // Compared as text: "3,-1,-1,-1" can match, while "3, -1, -1, -1" cannot because of the
    // spaces.
    if (shown == args[0]) return std::nullopt;
    return "the holders have " + shown;
}

// Runs one 'round' step, chosen by the first word. The two steps that load a scene are handled
// before the round lookup, since they must work when no round is running yet; the rest change the
// live round and need exactly one value.
Result RoundStep(engine::App& app, const Args& args) {
    if (args.empty()) return std::string("expected 'round WHAT ...'");
    const std::string& what = args[0];
    if (what == "challenge") {
        if (args.size() != 2 || !DateText::IsValid(args[1])) {
            return std::string("expected 'round challenge M/D/YYYY'");
        }
        return LoadRound(app, WoodConfig::GameType::Challenge, args[1]);
    }
    if (what == "classic") {
        if (args.size() != 1) return std::string("expected 'round classic'");
        return LoadRound(app, WoodConfig::GameType::Default, "");
    }
    GameScene* round = GameScene::instance(app);
    if (!round) return std::string("no round is running");
    // Checked before the step name, so an unknown step with the wrong number of words gets this
    // message rather than the one at the end.
    if (args.size() != 2) return "expected 'round " + what + " VALUE'";
    if (what == "score") {
        const auto score = TextEntries::ParseInt(args[1]);
        // Zero is accepted. A round without its score effect gives the same message as a bad
        // number.
        if (!score || *score < 0 || !round->CurScoreEffect())
            return std::string("expected a score");
        round->CurScoreEffect()->SetCurScore(*score);
        return std::nullopt;
    }
    if (what == "board") return SetBoard(app, *round, args[1]);
    if (what == "pieces") return SetPieces(*round, args[1]);
    return "unknown round step '" + what + "'";
}

// Counts the ice the player can see, using the same letters as the board check. The script gives
// full ice first, then half: "3 2" wants three 'f' cells and two 'h' cells, and both counts must
// match.
Result ExpectIce(engine::App& app, const Args& args) {
    if (args.size() != 2) return std::string("expected 'expect ice FULL HALF'");
    const auto full = TextEntries::ParseInt(args[0]);
    const auto half = TextEntries::ParseInt(args[1]);
    if (!full || !half) return std::string("expected two numbers");
    GameScene* round = GameScene::instance(app);
    if (!round || !round->blockBoard) return std::string("no round is running");
    int shownFull = 0;
    int shownHalf = 0;
    for (const auto& row : round->blockBoard->GetGridList()) {
        for (const WoodGrid* grid : row) {
            const char letter = ShownLetter(grid);
            shownFull += letter == 'f';
            shownHalf += letter == 'h';
        }
    }
    if (shownFull == *full && shownHalf == *half) return std::nullopt;
    return "the board shows " + std::to_string(shownFull) + " full and " +
           std::to_string(shownHalf) + " half ice";
}

// "cell ROW COL": while a piece is dragged, where the pointer must go for
// the piece's head cell to land on (ROW, COL), lift and all; otherwise the
// cell's centre. Scripts then drop pieces by cell at any window size.
Result CellTarget(engine::App& app, const Args& args, engine::Vec2& point) {
    if (args.size() != 2) return std::string("expected 'cell ROW COL'");
    const auto row = TextEntries::ParseInt(args[0]);
    const auto col = TextEntries::ParseInt(args[1]);
    // Rows and columns count from 0, so on an 8 by 8 board 7 is the last valid value.
    if (!row || !col || *row < 0 || *row >= Globals::ROW || *col < 0 || *col >= Globals::COL)
        return std::string("expected a row and a column of the board");
    GameScene* round = GameScene::instance(app);
    if (!round || !round->blockBoard) return std::string("no round is running");
    const engine::Node& board = *round->blockBoard->GetNode();
    const engine::Camera* camera = app.GetRenderer().CameraFor(board);
    if (!camera) return std::string("no camera draws the board");
    const engine::Mat4 world = board.LocalToWorld();
    // Takes a point in the board's local space through world space to the screen, so the result
    // follows the board's placement and the camera. The cell and the piece's head must both pass
    // through it to be comparable.
    const auto toScreen = [&](float x, float y) {
        return camera->WorldToScreenPoint(world.TransformPoint({x, y, 0}));
    };
    const Float3 cell = BoardGeometry::GetPosByCoords({*row, *col});
    point = toScreen(cell.x, cell.y);
    WoodBlock* dragged = nullptr;
    for (WoodBlock* block : round->blockList)
        if (block && block->IsDraging()) dragged = block;
    // With nothing dragged, `point` already holds the cell's centre, which is where a press on the
    // cell should go.
    if (!dragged) return std::nullopt;
    const engine::Vec2 head = dragged->BoardHeadPoint();
    const engine::Vec2 headOnScreen = toScreen(head.x, head.y);
    const engine::Vec2 pointer = app.Input().PointerPosition();
    // Moves the pointer by the distance the head still has to travel, which keeps the gap between
    // pointer and piece. With the pointer at (100, 200), the head at (110, 260) and the cell at
    // (150, 300), the target is (140, 240). This relies on the piece following the pointer by
    // equal screen distances, and has to be worked out again once either has moved.
    point = {pointer.x + point.x - headOnScreen.x, pointer.y + point.y - headOnScreen.y};
    return std::nullopt;
}

}  // namespace

// Installs the handlers under their script keywords; a second call overwrites the same entries.
// The lambdas hold the app by reference, so the hooks must not be run after it is gone. The round
// is looked up on each run, not here, so this can be called before any round exists.
void AddRoundScenarioSteps(engine::App& app) {
    engine::ScenarioHooks& hooks = app.Extension<engine::ScenarioHooks>();
    hooks.steps["round"] = [&app](const Args& args) { return RoundStep(app, args); };
    hooks.expectations["ice"] = [&app](const Args& args) { return ExpectIce(app, args); };
    hooks.expectations["cells"] = [&app](const Args& args) { return ExpectCells(app, args); };
    hooks.expectations["pieces"] = [&app](const Args& args) { return ExpectPieces(app, args); };
    hooks.expectations["board"] = [&app](const Args& args) { return ExpectBoard(app, args); };
    hooks.expectations["preview"] = [&app](const Args& args) { return ExpectPreview(app, args); };
    hooks.targets["cell"] = [&app](const Args& args, engine::Vec2& point) {
        return CellTarget(app, args, point);
    };
}

}  // namespace Tessaroo
