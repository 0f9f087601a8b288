/*
 * Drives a BlockBoard made from its prefab the way a round does: PreShow picks a target for a
 * piece, DropBlock acts on that target, and the clears then play out over simulated time. The
 * fixture hooks the board to a RoundLog, so a test compares what the board reported with what its
 * cells, markers and sounds show. A drop needs a PreShow on a valid target first, since DropBlock
 * takes no position. The clock moves through Frames and RunUntil, so checks made straight after a
 * call see just its immediate effects. Cells come from a shared pool, whose idle count shows when
 * they have been returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Image.h"
#include "engine/resources/Prefab.h"
#include "game/board/BlockBoard.h"
#include "game/board/DropHint.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodGrid.h"
#include "game/util/SoundSink.h"
#include "tests/support/BoardSceneFixture.h"

namespace {

using boardtest::BoardScene;
using boardtest::TestPiece;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using Tessaroo::AudioIndex;
using Tessaroo::BlockBoard;
using Tessaroo::BoardTaskType;
using Tessaroo::Coord;
using Tessaroo::DropHint;
using Tessaroo::SoundSink;
using Tessaroo::WoodConfig;
using Tessaroo::WoodGrid;

// Tolerance for positions and alpha values that went through float arithmetic or a tween.
constexpr float NEAR = 1e-3f;

// What the board told the round, the task tracker and the player data.
struct RoundLog {
    // One delay in seconds per successful drop: 1.0 when no line clears, 1.55 in the test that
    // clears a single row.
    std::vector<float> dropSuc;
    // Holds the index of the piece that failed, which is the third argument of TestPiece.
    std::vector<int> dropFailed;
    std::vector<std::pair<double, int>> scores;  // (time, points)
    struct Effect {
        int lines, score;
        Vec3 pos;
    };
    std::vector<Effect> effects;
    // Starts at 5 so that both outcomes differ from an untouched value: a clearing drop makes it
    // 6, a drop without lines makes it 0.
    int hits = 5;
    int steps = 0;
    // An entry appears once a hook reports that type, so count() == 0 proves that no progress was
    // sent. Reading with [] would itself create the entry.
    std::map<BoardTaskType, int> tasks;
    std::vector<std::string> lastBoardInfo;
    bool guide = false;
    // Cells the tutorial accepts, consulted through the isValidCoord hook.
    std::vector<Coord> allowed;
};

struct BlockBoardTest : BoardScene {
    // The hooks reach the log through `this`, so a test may assign a fresh RoundLog between cases
    // without hooking the board up again. They are attached after Instantiate, so reports made
    // while the prefab is being created are not recorded.
    BlockBoardTest() {
        Node* node = engine::Instantiate(app, "Prefabs/BlockBoard", nullptr);
        board = node->GetComponent<BlockBoard>();
        auto& h = board->hooks;
        h.onDropSuc = [this](float delay) { log.dropSuc.push_back(delay); };
        h.onDropFailed = [this](int index) { log.dropFailed.push_back(index); };
        h.updateScore = [this](int score) { log.scores.emplace_back(Now(), score); };
        h.showScoreEffect = [this](int lines, int score, Vec3 pos) {
            log.effects.push_back({lines, score, pos});
        };
        h.getHits = [this] { return log.hits; };
        h.setHits = [this](int hits) { log.hits = hits; };
        h.addStepThisRound = [this] { ++log.steps; };
        // One hook adds and the other overwrites, which lets a combo fall back to 0 while line
        // counts accumulate.
        h.addTaskProgress = [this](BoardTaskType type, int value) { log.tasks[type] += value; };
        h.setTaskProgress = [this](BoardTaskType type, int value) { log.tasks[type] = value; };
        h.needShowGuide = [this] { return log.guide; };
        h.isValidCoord = [this](Coord c) {
            return std::find(log.allowed.begin(), log.allowed.end(), c) != log.allowed.end();
        };
        // The view is copied into a string, because the text behind it need not outlive the call.
        h.setLastBoardInfo = [this](std::string_view info) {
            log.lastBoardInfo.emplace_back(info);
        };
    }

    // Plain wood on every listed cell.
    void Fill(std::initializer_list<Coord> cells) {
        // A failed ASSERT leaves this helper only, not the test that called it; the test carries
        // on with a partly filled board.
        for (Coord c : cells) ASSERT_TRUE(board->PutGrid(c, pool->Get()));
    }
    // Skipped columns are the gaps a test piece will fill: FillRow(3, {2, 3}) puts six cells in
    // row 3 and leaves room for a lying domino.
    void FillRow(int row, std::initializer_list<int> skipCols = {}) {
        for (int col = 0; col < 8; ++col)
            if (std::find(skipCols.begin(), skipCols.end(), col) == skipCols.end()) {
                ASSERT_TRUE(board->PutGrid({row, col}, pool->Get()));
            }
    }
    // Callers start from an empty board. With an empty list it fills all 64 cells.
    void FillAllBut(std::initializer_list<Coord> freeCells) {
        for (int i = 0; i < 64; ++i) {
            const Coord c = Coord::FromIndex(i);
            if (std::find(freeCells.begin(), freeCells.end(), c) == freeCells.end()) {
                ASSERT_TRUE(board->PutGrid(c, pool->Get()));
            }
        }
    }
    // Gives the 2D head point PreShow expects when the piece's first cell is held exactly over
    // `head`; z is dropped.
    static Vec2 HeadAt(Coord head) {
        const Vec3 p = BlockBoard::GetPosByCoords(head);
        return {p.x, p.y};
    }
    int ShownPreGrids() const {
        return static_cast<int>(std::count_if(board->preGrids.begin(), board->preGrids.end(),
                                              [](Node* n) { return n->ActiveSelf(); }));
    }
    int ShownHints() const {
        return static_cast<int>(std::count_if(board->HintList().begin(), board->HintList().end(),
                                              [](DropHint* h) { return h->IsShowing(); }));
    }
    // The cell must be occupied, because GetGrid gives null for a free one and the result is used
    // unchecked.
    bool Raised(Coord c) const { return board->GetGrid(c)->IsPreShow(); }
    // The mask and the cell objects agree on every cell.
    void ExpectInStep() const {
        for (int i = 0; i < 64; ++i) {
            const Coord c = Coord::FromIndex(i);
            EXPECT_EQ(board->CanPlaceByCoords(c), board->GetGrid(c) == nullptr)
                << c.x << "," << c.y;
        }
    }
    SoundSink& Sounds() { return app.Extension<SoundSink>(); }

    // Belongs to the node it was fetched from; the fixture does not delete it.
    BlockBoard* board = nullptr;
    RoundLog log;
};

TEST_F(BlockBoardTest, StartsEmptyWithNineHiddenMarkersAndPreviewCells) {
    EXPECT_EQ(board->HintList().size(), 9u);
    for (DropHint* hint : board->HintList()) {
        EXPECT_EQ(hint->GetNode()->Parent(), board->GetNode());
        EXPECT_FALSE(hint->IsShowing());
    }
    // Only a lower bound, while the marker count is exact, so a prefab with spare preview cells
    // still passes.
    EXPECT_GE(board->preGrids.size(), 9u);
    EXPECT_EQ(ShownPreGrids(), 0);
    EXPECT_FALSE(board->CanDrop());
    ExpectInStep();
    EXPECT_TRUE(board->CanPlace(0));
    EXPECT_FALSE(board->CanPlace(9999)) << "a type the catalogue lacks never fits";
}

// Six cells in row 3 plus a domino at columns 2 and 3 complete one row. The first half checks what
// DropBlock does before any frame runs, the second half follows the falling cells back to the
// pool.
TEST_F(BlockBoardTest, DropClearsTheRowScoresAndTellsTheRound) {
    FillRow(3, {2, 3});
    TestPiece piece(*pool, {{0, 0}, {0, 1}}, 1);
    // Pointers are kept so the cells can still be followed once the board has let go of them.
    const std::vector<WoodGrid*> cells = piece.grids;
    std::vector<WoodGrid*> row;
    // Taken before the drop, so entries 2 and 3 are null. The checks below use entries 0, 1, 6 and
    // 7, and reach the piece's cells through `cells`.
    for (int col = 0; col < 8; ++col) row.push_back(board->GetGrid({3, col}));

    board->PreShow(piece, false, HeadAt({3, 2}));
    ASSERT_TRUE(board->CanDrop());
    ASSERT_EQ(board->CurCoordsList().size(), 2u);
    board->DropBlock(piece);

    EXPECT_EQ(piece.afterDropCount, 1);
    EXPECT_EQ(cells[0]->GetNode()->Parent(), board->blockNode);
    EXPECT_EQ(cells[0]->GetNode()->localPosition, BlockBoard::GetPosByCoords3D({3, 2}));
    EXPECT_TRUE(cells[0]->aniWood->IsPlaying(WoodGrid::STATE_PUT_DOWN));
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(board->GetGrid({3, col}), nullptr) << "freed at once, before the fall";
    }
    ExpectInStep();
    ASSERT_EQ(log.scores.size(), 1u);
    // Two points for the two cells placed and ten for the single row.
    EXPECT_EQ(log.scores[0].second, 2 + 10);
    EXPECT_EQ(log.dropSuc, std::vector<float>{1.55f});
    EXPECT_EQ(log.hits, 6);
    EXPECT_EQ(log.tasks[BoardTaskType::COMBO], 1);
    // count() rather than [], which would insert the entry and hide whether the hook was called.
    EXPECT_EQ(log.tasks.count(BoardTaskType::LINES2), 0u);
    EXPECT_EQ(log.steps, 1);
    ASSERT_EQ(log.effects.size(), 1u);
    EXPECT_EQ(log.effects[0].lines, 1);
    EXPECT_EQ(log.effects[0].score, 12);
    EXPECT_NEAR(log.effects[0].pos.x, BlockBoard::GetPosByCoords({3, 2}).x, NEAR)
        << "at the first dropped cell's preview element";
    EXPECT_EQ(Sounds().Count(AudioIndex::DropDown), 1);
    EXPECT_EQ(Sounds().Count(AudioIndex::ClearLine), 1);
    EXPECT_FALSE(board->CanDrop());
    EXPECT_TRUE(board->CurCoordsList().empty());

    // Two waves by clear index: columns 0 (index 2) and 7 (4) at 0.05 s,
    // 1 (1) and 6 (3) at 0.1 s; the piece's own cells (0) in the first.
    const std::size_t idle = pool->IdleCount();
    // A cell falls once its body stops being kinematic and physics takes over.
    auto falling = [](WoodGrid* g) { return !g->Body()->isKinematic; };
    // Two frames stop short of the 0.05 s wave and the third reaches it; three more frames reach
    // the 0.1 s wave.
    Frames(2);
    EXPECT_FALSE(falling(row[0]));
    Frames(1);
    EXPECT_TRUE(falling(row[0]));
    EXPECT_TRUE(falling(row[7]));
    EXPECT_TRUE(falling(cells[0]));
    EXPECT_FALSE(falling(row[1]));
    EXPECT_FALSE(falling(row[6]));
    Frames(3);
    EXPECT_TRUE(falling(row[1]));
    EXPECT_TRUE(falling(row[6]));
    // Absolute clock time, which works because the drop was made before the test ran any frame.
    // Stopping one step early and then running a single frame pins the return to that very frame.
    RunUntil(1.05 - boardtest::STEP);
    EXPECT_EQ(pool->IdleCount(), idle);
    Frames(1);
    EXPECT_EQ(pool->IdleCount(), idle + 8) << "the whole row back at 1.05 s";
}

// Coordinates are (row, column) and the piece's cells are offsets from its head, so a head at
// (5,5) puts the cells on (5,5), (6,5) and (6,6). Three cells give three points, and the hit
// counter drops from 5 to 0.
TEST_F(BlockBoardTest, DropWithoutLinesScoresTheCellsAndEndsTheCombo) {
    TestPiece piece(*pool, {{0, 0}, {1, 0}, {1, 1}});
    board->PreShow(piece, false, HeadAt({5, 5}));
    board->DropBlock(piece);
    ASSERT_EQ(log.scores.size(), 1u);
    EXPECT_EQ(log.scores[0].second, 3);
    EXPECT_EQ(log.dropSuc, std::vector<float>{1.0f});
    EXPECT_EQ(log.hits, 0);
    EXPECT_EQ(log.tasks[BoardTaskType::COMBO], 0);
    EXPECT_TRUE(log.effects.empty());
    EXPECT_EQ(Sounds().Count(AudioIndex::ClearLine), 0);
    for (Coord c : {Coord{5, 5}, Coord{6, 5}, Coord{6, 6}}) EXPECT_NE(board->GetGrid(c), nullptr);
    ExpectInStep();
}

TEST_F(BlockBoardTest, RowAndColumnTogetherClearFifteenCellsOnce) {
    // Row 3 and column 5 wait for the cells (3,5), (4,5) and (3,4).
    FillRow(3, {4, 5});
    for (int row = 0; row < 8; ++row)
        if (row != 3 && row != 4) Fill({{row, 5}});
    // With the head on (3,4) the piece covers (3,4), (3,5) and (4,5), which are the gaps left in
    // row 3 and column 5.
    TestPiece piece(*pool, {{0, 0}, {0, 1}, {1, 1}});
    board->PreShow(piece, false, HeadAt({3, 4}));
    EXPECT_EQ(board->ClearRowList().size(), 1u);
    EXPECT_EQ(board->ClearColList().size(), 1u);
    // The piece's cells are already out of the pool here, so the six cells of the row, the six of
    // the column and the three of the piece make up the 15 expected back.
    const std::size_t idle = pool->IdleCount();
    board->DropBlock(piece);
    ASSERT_EQ(log.scores.size(), 1u);
    // Two lines at once earn 30, not twice the 10 of a single line.
    EXPECT_EQ(log.scores[0].second, 3 + 30);
    EXPECT_EQ(log.tasks[BoardTaskType::LINES2], 1);
    EXPECT_EQ(log.tasks.count(BoardTaskType::LINES3), 0u);
    RunUntil(1.1);
    EXPECT_EQ(pool->IdleCount(), idle + 15) << "the crossing cell dies once";
    for (int i = 0; i < 64; ++i) EXPECT_EQ(board->GetGrid(Coord::FromIndex(i)), nullptr);
}

// The domino reaches one column to the right of its head, so a target counts only if both cells
// are on the board and free.
TEST_F(BlockBoardTest, PreviewShowsOnlyValidTargets) {
    Fill({{2, 2}});
    board->GetGrid({2, 2})->SetIceState(2);
    TestPiece piece(*pool, {{0, 0}, {0, 1}});
    struct Case {
        const char* name;
        Vec2 head;
        bool shows;
    };
    // The right edge lies at x = 332, so 332.0 is already outside and 331.9 still inside. Rows
    // grow as y falls, which is why the corner (7,7) has a negative y.
    const Case cases[] = {
        {"on the board", HeadAt({0, 0}), true},
        {"head point past the edge", {332.0f, 0.0f}, false},
        {"second cell past the right edge", HeadAt({0, 7}), false},
        {"second cell on ice", HeadAt({2, 1}), false},
        {"head on ice", HeadAt({2, 2}), false},
        {"just inside the corner", {331.9f, -331.9f}, false},  // (7,7): its neighbour is off
        {"left of the ice", HeadAt({2, 0}), true},
    };
    for (const Case& c : cases) {
        // Nothing is reset between cases, so an invalid target that follows a valid one also
        // proves that the earlier preview is withdrawn.
        board->PreShow(piece, false, c.head);
        EXPECT_EQ(board->CanDrop(), c.shows) << c.name;
        EXPECT_EQ(ShownPreGrids(), c.shows ? 2 : 0) << c.name;
        EXPECT_EQ(board->CurCoordsList().size(), c.shows ? 2u : 0u) << c.name;
    }
    board->PreShow(piece, false, HeadAt({0, 0}));
    // Preview cells follow the order of the piece's cells, so element 1 lies under the second
    // cell.
    EXPECT_EQ(board->preGrids[1]->localPosition, BlockBoard::GetPosByCoords({0, 1}));
}

TEST_F(BlockBoardTest, ReleaseWithoutPreviewFailsAndHintsStayOnlyInTheTutorial) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        // A fresh log must come before the guide flag, which it would otherwise switch off again.
        log = RoundLog{};
        log.guide = tutorial;
        TestPiece piece(*pool, {{0, 0}}, 2);
        board->ShowHint(std::vector<Coord>{{1, 1}});
        // x = 400 is past the edge at 332, so no target is set and the release counts as a
        // failure.
        board->PreShow(piece, false, {400.0f, 0.0f});
        board->DropBlock(piece);
        EXPECT_EQ(log.dropFailed, std::vector<int>{2});
        EXPECT_TRUE(log.dropSuc.empty());
        EXPECT_EQ(log.steps, 0);
        EXPECT_EQ(piece.afterDropCount, 0);
        EXPECT_EQ(ShownHints(), tutorial ? 1 : 0);
        // The board took none of these cells, so the test retires them itself before the next
        // pass.
        for (WoodGrid* g : piece.grids) g->OnDie();
    }
}

// Row 6 lacks only column 0, so hovering there would complete it. The two ways out are checked in
// turn: moving to a valid target that completes nothing, and FinishPreShow, which also gives up
// the target.
TEST_F(BlockBoardTest, TargetCompletingARowRaisesItsCellsUntilThePieceMovesAway) {
    FillRow(6, {0});
    TestPiece piece(*pool, {{0, 0}});
    board->PreShow(piece, false, HeadAt({6, 0}));
    ASSERT_EQ(board->ClearRowList().size(), 1u);
    EXPECT_EQ(board->ClearRowList()[0], 6);
    EXPECT_TRUE(board->ClearColList().empty());
    // Starts at column 1 because (6,0) is still empty: a preview puts no cell on the board, and
    // GetGrid would give null there.
    for (int col = 1; col < 8; ++col) {
        EXPECT_TRUE(Raised({6, col})) << col;
        EXPECT_FLOAT_EQ(board->GetGrid({6, col})->GetNode()->localPosition.z, -0.8f);
    }
    EXPECT_FLOAT_EQ(board->preGrids[0]->localPosition.z, 51.8f) << "the preview cell stays flat";
    EXPECT_FALSE(piece.grids[0]->IsPreShow());

    board->PreShow(piece, false, HeadAt({5, 0}));
    EXPECT_TRUE(board->CanDrop());
    EXPECT_TRUE(board->ClearRowList().empty());
    for (int col = 1; col < 8; ++col) EXPECT_FALSE(Raised({6, col})) << col;

    board->PreShow(piece, false, HeadAt({6, 0}));
    board->FinishPreShow();
    for (int col = 1; col < 8; ++col) EXPECT_FALSE(Raised({6, col})) << col;
    EXPECT_FALSE(board->CanDrop());
}

TEST_F(BlockBoardTest, UniqueFitShowsMarkersAndTwoFitsShowNone) {
    struct Case {
        const char* name;
        std::initializer_list<Coord> freeCells;
        int markers;
    };
    // A lying domino has one head position in (4,6)-(4,7), two in (4,5)-(4,7), where both (4,5)
    // and (4,6) work, and none on two diagonal cells.
    const Case cases[] = {
        {"one place", {{4, 6}, {4, 7}}, 2},
        {"two places", {{4, 5}, {4, 6}, {4, 7}}, 0},
        {"nowhere", {{4, 6}, {5, 7}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also hides the markers of the previous case, so their count starts from zero.
        board->ClearBoard();
        FillAllBut(c.freeCells);
        TestPiece piece(*pool, {{0, 0}, {0, 1}});
        // The true flag asks for the unique-fit search, which looks at the whole board: markers
        // appear although the spot under the piece is occupied and CanDrop stays false.
        board->PreShow(piece, true, HeadAt({0, 0}));  // the lift: over occupied cells
        EXPECT_FALSE(board->CanDrop());
        EXPECT_EQ(ShownHints(), c.markers);
        if (c.markers == 2) {
            EXPECT_EQ(board->HintList()[0]->GetNode()->localPosition,
                      BlockBoard::GetPosByCoords({4, 6}));
            EXPECT_EQ(board->HintList()[1]->GetNode()->localPosition,
                      BlockBoard::GetPosByCoords({4, 7}));
        }
        for (WoodGrid* g : piece.grids) g->OnDie();
    }
}

TEST_F(BlockBoardTest, TutorialAllowsPreviewOnlyOnItsCells) {
    TestPiece piece(*pool, {{0, 0}, {0, 1}});
    log.allowed = {{2, 3}, {2, 4}};
    log.guide = true;
    board->PreShow(piece, false, HeadAt({5, 5}));
    EXPECT_FALSE(board->CanDrop()) << "fits, but the tutorial wants it elsewhere";
    // Covers (2,2) and (2,3), of which only the second is allowed. One cell outside is enough to
    // refuse the target.
    board->PreShow(piece, false, HeadAt({2, 2}));
    EXPECT_FALSE(board->CanDrop()) << "one cell outside the allowed ones";
    board->PreShow(piece, false, HeadAt({2, 3}));
    EXPECT_TRUE(board->CanDrop());
    // The allowed list stays set on purpose: with the guide off it must no longer restrict
    // anything.
    log.guide = false;
    board->PreShow(piece, false, HeadAt({5, 5}));
    EXPECT_TRUE(board->CanDrop()) << "no tutorial, no restriction";
}

TEST_F(BlockBoardTest, TutorialScoreArrivesOneSecondLater) {
    log.guide = true;
    log.allowed = {{0, 0}};
    TestPiece piece(*pool, {{0, 0}});
    board->PreShow(piece, false, HeadAt({0, 0}));
    const double start = Now();
    board->DropBlock(piece);
    EXPECT_TRUE(log.scores.empty());
    // Stops one step before the full second, so the next frame must be the one that delivers the
    // score.
    RunUntil(start + 1.0 - boardtest::STEP);
    EXPECT_TRUE(log.scores.empty());
    Frames(1);
    ASSERT_EQ(log.scores.size(), 1u);
    EXPECT_NEAR(log.scores[0].first - start, 1.0, 1e-6);
    EXPECT_EQ(log.scores[0].second, 1);
}

// Ice of state n takes n + 1 clears. For state 2 the first clear leaves 1, the second leaves 0,
// and the third frees the cell like plain wood.
TEST_F(BlockBoardTest, IceSurvivesClearsUntilItIsGone) {
    struct Case {
        int ice;
        int clearsToRemove;
    };
    for (const Case c : {Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.ice);
        board->ClearBoard();
        FillRow(0, {0});
        board->GetGrid({0, 4})->SetIceState(c.ice);
        WoodGrid* iced = board->GetGrid({0, 4});
        for (int clear = 1; clear <= c.clearsToRemove; ++clear) {
            SCOPED_TRACE(clear);
            // After the first clear the iced cell is still in column 4, so the refill leaves that
            // column out along with the piece's gap at column 0.
            if (clear > 1) FillRow(0, {0, 4});
            TestPiece piece(*pool, {{0, 0}});
            board->PreShow(piece, false, HeadAt({0, 0}));
            ASSERT_TRUE(board->CanDrop());
            board->DropBlock(piece);
            const bool last = clear == c.clearsToRemove;
            // Whether the cell stays is settled inside DropBlock, so this is checked before any
            // frame runs.
            EXPECT_EQ(board->GetGrid({0, 4}) == iced, !last);
            EXPECT_EQ(board->GetGrid({0, 3}), nullptr);
            ExpectInStep();
            // The ice state is read a little later, since the effects of a clear follow the drop
            // with a delay.
            RunUntil(Now() + 0.25);
            if (!last) {
                EXPECT_EQ(iced->GetIceState(), c.ice - clear);
            }
            // Gives the falling cells time to return to the pool before the row is filled again or
            // the iced cell is checked for being idle.
            RunUntil(Now() + 1.0);
        }
        EXPECT_TRUE(Idle(iced));
    }
}

TEST_F(BlockBoardTest, ChallengeIceIsOccupiedAtOnceAndShowsAfterOnePointEightSeconds) {
    WoodConfig& config = app.Extension<WoodConfig>();
    // Set before ReloadPreGrids, which places the ice. One cell of the first kind ends in state 2
    // and two of the second in state 1, three cells in all.
    config.CHALLENGE_ICE_ALL = 1;
    config.CHALLENGE_ICE_HALF = 2;
    board->ReloadPreGrids();
    std::vector<Coord> iced;
    for (int i = 0; i < 64; ++i)
        if (board->GetGrid(Coord::FromIndex(i))) iced.push_back(Coord::FromIndex(i));
    ASSERT_EQ(iced.size(), 3u) << "three distinct cells";
    ExpectInStep();
    for (Coord c : iced) {
        EXPECT_EQ(board->GetGrid(c)->GetIceState(), 0);
        EXPECT_EQ(board->GetGrid(c)->GetNode()->Parent(), board->blockNode);
        // Cells in the bottom row, row 7, show no bottom shade.
        EXPECT_EQ(board->GetGrid(c)->bottomShade->ActiveSelf(), c.x != 7);
    }
    RunUntil(1.8 - boardtest::STEP);
    for (Coord c : iced) EXPECT_EQ(board->GetGrid(c)->GetIceState(), 0);
    Frames(1);
    // Counts how many cells reach each state, so the test does not depend on which cell gets
    // which.
    std::map<int, int> states;
    for (Coord c : iced) ++states[board->GetGrid(c)->GetIceState()];
    EXPECT_EQ(states, (std::map<int, int>{{1, 2}, {2, 1}}));
}

TEST_F(BlockBoardTest, RevivalClearsTheMiddleRowsHalfASecondLater) {
    struct Case {
        int k;
        int first, end;
    };
    // The cleared rows run from `first` up to but not including `end`, k rows in all. For k = 3
    // these are rows 2, 3 and 4.
    for (const Case c :
         {Case{1, 4, 5}, Case{2, 3, 5}, Case{3, 2, 5}, Case{4, 2, 6}, Case{5, 2, 7}}) {
        SCOPED_TRACE(c.k);
        board->ClearBoard();
        log = RoundLog{};
        Sounds().Reset();
        FillAllBut({});
        // State 2 would survive an ordinary clear, but a revival must free this cell along with
        // the rest of its row.
        board->GetGrid({c.first, 0})->SetIceState(2);
        board->ClearByRow(c.k);
        const double start = Now();
        RunUntil(start + 0.5 - boardtest::STEP);
        // Column 1 is used because column 0 holds the iced cell.
        ASSERT_NE(board->GetGrid({c.first, 1}), nullptr);
        EXPECT_LT(board->GetGrid({c.first, 1})->GetNode()->localPosition.z, 0.0f)
            << "raised while it waits";
        EXPECT_EQ(Sounds().Count(AudioIndex::ClearLine), 0);
        Frames(1);
        for (int row = 0; row < 8; ++row) {
            const bool cleared = row >= c.first && row < c.end;
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(board->GetGrid({row, col}) == nullptr, cleared) << row << "," << col;
        }
        ExpectInStep();
        EXPECT_EQ(Sounds().Count(AudioIndex::ClearLine), 1);
        EXPECT_TRUE(log.scores.empty()) << "a revival scores nothing";
        EXPECT_TRUE(log.tasks.empty());
        // Lets the cleared cells finish falling before the next case empties and refills the
        // board.
        RunUntil(Now() + 1.1);
    }
}

TEST_F(BlockBoardTest, ClearBoardReturnsEveryCellAtOnce) {
    for (WoodConfig::GameType type :
         {WoodConfig::GameType::Default, WoodConfig::GameType::Challenge}) {
        app.Extension<WoodConfig>().mGameType = type;
        log = RoundLog{};
        FillRow(4);
        board->GetGrid({4, 0})->SetIceState(2);
        board->ShowHint(std::vector<Coord>{{0, 0}, {0, 1}});
        // Measured with the row already placed, so the iced cell and the seven plain ones account
        // for the eight that must come back.
        const std::size_t idle = pool->IdleCount();
        // Starts the half-second wait for row 4. ClearBoard comes before it is over and has to
        // cancel it, or the clear would go off on an emptied board.
        board->ClearByRow(1);
        board->ClearBoard();
        EXPECT_EQ(pool->IdleCount(), idle + 8);
        EXPECT_EQ(ShownHints(), 0);
        ExpectInStep();
        // Only the default game reports its board info on clearing; a challenge reports nothing.
        EXPECT_EQ(log.lastBoardInfo.size(), type == WoodConfig::GameType::Default ? 1u : 0u);
        Sounds().Reset();
        // Runs past the 0.5 s at which the cancelled revival would have played its sound.
        RunUntil(Now() + 0.6);
        EXPECT_EQ(Sounds().Count(AudioIndex::ClearLine), 0) << "the revival step was dropped";
    }
}

TEST_F(BlockBoardTest, MarkerPulsesWithAPeriodOfOnePointFourSeconds) {
    DropHint* hint = board->HintList()[0];
    hint->ShowSelf();
    Node* image = hint->Img()->GetNode();
    EXPECT_FLOAT_EQ(image->alpha, 1.0f);
    const double start = Now();
    // Half periods: alpha is at its low of 0.3 after 0.7 s and back at 1.0 after 1.4 s, and the
    // second round repeats this.
    const double marks[] = {0.7, 1.4, 2.1, 2.8};
    const float expected[] = {0.3f, 1.0f, 0.3f, 1.0f};
    float lowest = 1.0f;
    for (int i = 0; i < 4; ++i) {
        // The small slack keeps rounding in the summed frame time from adding one frame too many
        // at a mark.
        while (Now() < start + marks[i] - 1e-9) {
            Frames(1);
            lowest = std::min(lowest, image->alpha);
        }
        EXPECT_NEAR(image->alpha, expected[i], NEAR) << "at " << marks[i];
    }
    // Sampled on each frame, so a dip below 0.3 between the marks would show up here too.
    EXPECT_NEAR(lowest, 0.3f, NEAR);
    ASSERT_TRUE(hint->Pulse());
    EXPECT_TRUE(hint->Pulse()->IsPlaying());

    // Holding the sequence keeps it available for questions after the marker has dropped it.
    const engine::SequencePtr pulse = hint->Pulse();
    hint->HideSelf();
    EXPECT_FALSE(hint->IsShowing());
    EXPECT_FALSE(pulse->IsActive());
    hint->ShowSelf();
    const engine::SequencePtr second = hint->Pulse();
    hint->GetNode()->Destroy();
    Frames(1);
    EXPECT_FALSE(second->IsActive()) << "a destroyed marker stops its pulse";
}

TEST_F(BlockBoardTest, BoardSlidesWithTheDoor) {
    board->AdaptPos({1.0f, 2.0f, 5.0f}, 0.5f);
    // The position's z becomes the open place, and the closed place lies 3 further, at 8.
    EXPECT_FLOAT_EQ(board->localZ, 5.0f);
    EXPECT_FLOAT_EQ(board->closeLocalZ, 8.0f);
    Node* node = board->blockNode;
    EXPECT_FLOAT_EQ(node->localPosition.z, 0.6f);
    board->CloseBoard();
    const double start = Now();
    RunUntil(start + 0.9 - boardtest::STEP);
    EXPECT_LT(node->localPosition.z, 7.0f);
    Frames(1);
    // Closing ends at 7, one short of closeLocalZ.
    EXPECT_FLOAT_EQ(node->localPosition.z, 7.0f);
    board->OpenBoard();
    // No frame has run since OpenBoard, so the board jumps to closeLocalZ first and slides from
    // there to the open place at 5.
    EXPECT_FLOAT_EQ(node->localPosition.z, 8.0f);
    RunUntil(Now() + 0.8);
    EXPECT_FLOAT_EQ(node->localPosition.z, 5.0f);
}

TEST_F(BlockBoardTest, FitSearchesByPieceAndByType) {
    TestPiece domino(*pool, {{0, 0}, {0, 1}});
    EXPECT_TRUE(board->CanPlace(domino));
    FillAllBut({{6, 7}, {7, 7}});  // room for a standing domino only
    EXPECT_FALSE(board->CanPlace(domino));
    EXPECT_TRUE(board->CanPlace(0)) << "type 0 is the single cell";
    EXPECT_FALSE(board->CanPlace(1)) << "type 1 lies";
    // RotatedCanPlace still refuses type 1 where RotatedAllCanPlace accepts it below, so the two
    // cannot stand in for each other.
    EXPECT_FALSE(board->RotatedCanPlace(1));
    EXPECT_TRUE(board->CanPlace(2)) << "type 2 stands";
    EXPECT_TRUE(board->RotatedAllCanPlace(1)) << "a quarter turn makes it fit";
    EXPECT_FALSE(board->RotatedAllCanPlace(7)) << "three in a row fits no way round";
    board->ClearBoard();
    FillAllBut({});
    for (int type = 0; type < 19; ++type) EXPECT_FALSE(board->CanPlace(type)) << type;
    // Each offset is moved by (3,4): (0,0) becomes (3,4) and (1,2) becomes (4,6).
    EXPECT_EQ(BlockBoard::GetRorateRelativeCoordsList(std::vector<Coord>{{0, 0}, {1, 2}}, 3, 4),
              (Tessaroo::CoordList{{3, 4}, {4, 6}}));
    // Coordinates off the board answer false, just like occupied cells.
    EXPECT_FALSE(board->CanPlaceByCoords({-1, 0}));
    EXPECT_FALSE(board->CanPlaceByCoords({0, 8}));
    for (WoodGrid* g : domino.grids) g->OnDie();
}

TEST_F(BlockBoardTest, MissingMarkerTemplateNamesThePathAndLeavesABoardWithoutMarkers) {
    Node* node = app.SceneRoot().AddChild("BareBoard");
    // Kept inactive while the component is added, so the template path can be changed before the
    // board sets itself up on activation.
    node->SetActive(false);
    auto* bare = node->AddComponent<BlockBoard>();
    bare->hintObj = "Prefabs/NoSuchHint";
    // Capturing must start before activation, when the missing template is reported.
    app.Extension<engine::Log>().Capture();
    node->SetActive(true);
    const std::string said = app.Extension<engine::Log>().Captured();
    EXPECT_NE(said.find("Prefabs/NoSuchHint"), std::string::npos) << said;
    EXPECT_TRUE(bare->HintList().empty());
    // Must do nothing harmful when there are no markers to show.
    bare->ShowHint(std::vector<Coord>{{0, 0}});
    ASSERT_TRUE(bare->PutGrid({7, 0}, pool->Get()));
    EXPECT_EQ(bare->GetGrid({7, 0})->GetNode()->Parent(), node) << "cells lie on the board itself";
    EXPECT_FALSE(bare->GetGrid({7, 0})->bottomShade->ActiveSelf());
}

}  // namespace
