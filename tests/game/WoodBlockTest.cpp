/*
 * Plays touches on four WoodBlock pieces in a small scene built from JSON and checks how they are
 * built, dragged, dropped, held and turned. Input goes through the app's router to a piece, which
 * asks FakeRound whether it may move; FakeRound records the call and passes previews and drops to
 * a real BlockBoard. The board answers through hooks set by the fixture, and a failed drop sends
 * the piece gliding home. Pieces, board and tests share one cell pool, the WoodConfig flags and
 * the SoundSink counters, so tests with several cases clean up between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Prefab.h"
#include "game/board/BlockBoard.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/BoardGeometry.h"
#include "game/board/IBlockRound.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodGrid.h"
#include "game/util/SoundSink.h"
#include "tests/support/BoardSceneFixture.h"

namespace {

using boardtest::STEP;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using Tessaroo::AudioIndex;
using Tessaroo::BlockBoard;
using Tessaroo::Coord;
using Tessaroo::SoundSink;
using Tessaroo::WoodBlock;
using Tessaroo::WoodConfig;
using Tessaroo::WoodGrid;

constexpr float NEAR = 1e-3f;
// A cell measures 0.6 units and is 83 pixels wide at full scale, which gives about 138.3 pixels
// per unit. The slot positions and the finger search in DragHeadTo both depend on this ratio.
constexpr float PPU = 83.0f / 0.6f;          // pixels per unit of the tray and block cameras
constexpr float PIECE_ORTHO = 640.0f / PPU;  // half of the 1280 pixel height
// What FakeRound reports as the height of the hold box line. From here up a dragged piece gets its
// full lift above the finger.
constexpr float TEMP_BOX_Y = 400.0f;
// Slots 0 to 2 are the tray; slot 3, set apart to the right and higher up, is the hold box.
constexpr std::array<Vec2, 4> SLOT_SCREEN{{{180, 200}, {360, 200}, {540, 200}, {630, 420}}};
// The main camera's half height of 640 makes one unit one pixel, so the board at y 100 appears at
// 640 + 100 = 740.
constexpr Vec2 BOARD_SCREEN{360, 740};  // the board's centre: world (0, 100) under the main camera
constexpr Vec2 OFF_BOARD_SCREEN{700, 1250};

// The round as a piece sees it: records what it is asked and forwards the
// preview and the drop to the real board, as the round controller does.
struct FakeRound : Tessaroo::IBlockRound {
    // The board, the pieces and `app` are filled in by the fixture's constructor. PreShow and
    // DropBlock use them unchecked, so no touch may come before that.
    BlockBoard* board = nullptr;
    std::array<WoodBlock*, 4> blocks{};
    std::deque<int> randomTypes;
    bool gameOver = false;
    bool challengeAni = false;
    bool tempBoxShown = false;
    int guideStep = 0;

    struct PreShowCall {
        int index;
        bool showHint;
        double time;
    };
    std::vector<PreShowCall> preShows;
    std::vector<int> drops, failed, preShowTempBox;
    std::vector<float> dropSuc;
    int rotateTips = 0, tempBoxTips = 0, paused = 0, resumed = 0, finishGuide = 0;
    const engine::App* app = nullptr;

    int GetRandomBlock() override {
        // Hands out the queued types in order; an empty queue gives type 0, the single cell, so
        // tests that don't care need not fill it.
        if (randomTypes.empty()) return 0;
        const int t = randomTypes.front();
        randomTypes.pop_front();
        return t;
    }
    void PreShow(int index, bool showHint) override {
        preShows.push_back({index, showHint, const_cast<engine::App*>(app)->GetClock().Time()});
        board->PreShow(*blocks[index], showHint, blocks[index]->BoardHeadPoint());
    }
    void DropBlock(int index) override {
        // Recorded before the board is called, because the board's hooks can run inside that call
        // and they write to the other lists.
        drops.push_back(index);
        board->DropBlock(*blocks[index]);
    }
    bool checkGameOver() override { return gameOver; }
    float GetTempBoxScreenY() const override { return TEMP_BOX_Y; }
    void PreShowTempBox(int index) override { preShowTempBox.push_back(index); }
    void ShowRotateTip() override { ++rotateTips; }
    void CheckShowTempBoxTip() override { ++tempBoxTips; }
    // Shares its list with the board's onDropSuc hook, so a drop on the board and a move into the
    // hold box are both counted in dropSuc.
    void OnDropSuc(float delay) override { dropSuc.push_back(delay); }
    void PauseGuideFinger() override { ++paused; }
    void ResumeGuideFinger() override { ++resumed; }
    bool IsPlayChallengeAni() const override { return challengeAni; }
    WoodBlock* GetBlock(int index) override { return blocks[index]; }
    int GuideStep() const override { return guideStep; }
    void FinishGuide() override { ++finishGuide; }
};

nlohmann::json Camera(const char* name, float x, float ortho, float depth, int mask) {
    // Bit n of the mask admits layer n. Here 1 << 10 limits a camera to layer 10, while 1 | (1 <<
    // 9) admits layers 0 and 9.
    return {{"name", name},
            {"position", {x, 0, 10}},
            {"components",
             {{{"type", "Camera"},
               {"orthographicSize", ortho},
               {"depth", depth},
               {"cullingMask", mask},
               {"clearsScreen", false}}}}};
}

// Three cameras in three separate regions of the world, as in the game: the
// main camera sees the 2D board, the block camera the dragged pieces, the
// touch camera the tray. The holders are wired by the field names the scene
// data uses.
nlohmann::json PieceScene() {
    nlohmann::json tray = {{"name", "Tray"}, {"position", {-1000, 0, 0}}};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        const Vec2 s = SLOT_SCREEN[static_cast<std::size_t>(i)];
        // Turns the slot's pixel position into units from the screen centre. Slot 0 at (180, 200)
        // gives x = -180 / 138.3 = -1.30 and y = -440 / 138.3 = -3.18.
        const float x = (s.x - 360) / PPU, y = (s.y - 640) / PPU;
        // The holder takes the touches and stays in place, while the separate piece node moves.
        // Its 1.2 units are about 166 pixels, less than the 180 between tray slots, so neighbours
        // don't overlap.
        tray["children"].push_back({{"name", "Holder" + n},
                                    {"position", {x, y, 0}},
                                    {"size", {1.2, 1.2}},
                                    {"raycast", true},
                                    {"components",
                                     {{{"type", "WoodBlock"},
                                       {"blockTransform", "Tray/Piece" + n},
                                       {"touchNode", "Tray"},
                                       {"blockNode", "BlockLayer"},
                                       {"touchCamera", "TouchCamera"},
                                       {"blockCamera", "BlockCamera"},
                                       {"mainCamera", "MainCamera"},
                                       {"blockBoard", "BlockBoard"},
                                       {"spriteRenderer", "Tray/Rotate" + n},
                                       {"actionTime", 0.125},
                                       {"normalScale", {0.35, 0.35, 0.35}},
                                       {"dragScale", {1, 1, 1}},
                                       {"extraPos", {0, 1.4, 0}}}}}});
        // The piece starts at the holder's position but is its sibling, so it can be moved to the
        // block layer without taking the touch area along.
        tray["children"].push_back({{"name", "Piece" + n}, {"position", {x, y, 0}}});
        tray["children"].push_back({{"name", "Rotate" + n}, {"active", false}});
    }
    // The three regions lie 1000 units apart, so a piece changes its world position completely
    // when it passes from the tray to the block layer. Comparisons between regions therefore have
    // to be made in screen pixels.
    return {{"name", "PieceScene"},
            {"children",
             {Camera("MainCamera", 0, 640, 0, 1),
              Camera("BlockCamera", 1000, PIECE_ORTHO, 2, 1 << 10),
              Camera("TouchCamera", -1000, PIECE_ORTHO, 3, 1 | (1 << 9)),
              {{"name", "BlockBoard"}, {"prefab", "Prefabs/BlockBoard"}, {"position", {0, 100, 0}}},
              {{"name", "BlockLayer"}, {"position", {1000, 0, 0}}},
              tray}}};
}

struct WoodBlockTest : boardtest::BoardScene {
    FakeRound round;
    BlockBoard* board = nullptr;
    std::array<WoodBlock*, 4> blocks{};
    engine::Camera* mainCamera = nullptr;
    engine::Camera* blockCamera = nullptr;
    engine::Camera* touchCamera = nullptr;
    // Bound while the fixture is being built, which works because `app` belongs to the base class
    // and exists before these members.
    WoodConfig& config = app.Extension<WoodConfig>();
    SoundSink& sounds = app.Extension<SoundSink>();

    WoodBlockTest() {
        // The shapes are parsed before any test asks for a piece by type number.
        Tessaroo::BlockTypeConfig::Instance(app).ParseType();
        Node* scene = app.SceneRoot().AddChild(engine::Build(app, PieceScene(), "PieceScene"));
        board = scene->Find("BlockBoard")->GetComponent<BlockBoard>();
        mainCamera = scene->Find("MainCamera")->GetComponent<engine::Camera>();
        blockCamera = scene->Find("BlockCamera")->GetComponent<engine::Camera>();
        touchCamera = scene->Find("TouchCamera")->GetComponent<engine::Camera>();
        round.board = board;
        round.app = &app;
        for (int i = 0; i < 4; ++i) {
            WoodBlock* b =
                scene->Find("Tray/Holder" + std::to_string(i))->GetComponent<WoodBlock>();
            blocks[static_cast<std::size_t>(i)] = b;
            round.blocks[static_cast<std::size_t>(i)] = b;
            // The index is how a piece names itself in its calls to the round, so it has to match
            // the piece's position in both arrays.
            b->SetIndex(i);
            b->SetRound(&round);
            b->AdaptPos(1.0f);
            // Every slot starts empty; a test fills the ones it needs with CreateNext.
            b->ClearBlock();
        }
        // Closes the circle of a failed drop: piece, round, board, then back to the same piece.
        // tempBoxShown decides whether it may glide into the hold box or must return to its slot.
        board->hooks.onDropFailed = [this](int index) {
            round.failed.push_back(index);
            blocks[static_cast<std::size_t>(index)]->GlideAfterFailedDrop(round.tempBoxShown);
        };
        board->hooks.onDropSuc = [this](float delay) { round.dropSuc.push_back(delay); };
        Frames(1);
    }

    WoodBlock& Block(int i) { return *blocks[static_cast<std::size_t>(i)]; }
    Node* PieceNode(int i) { return Block(i).blockTransform; }

    void Press(Vec2 at) {
        // The pointer event is handled in the frame that follows, so Now() read after this method
        // is the time at which the piece saw the touch.
        app.Input().PointerDown(0, at);
        app.Frame(STEP);
    }
    void Move(Vec2 at) {
        app.Input().PointerMove(0, at);
        app.Frame(STEP);
    }
    void Release(Vec2 at) {
        app.Input().PointerUp(0, at);
        app.Frame(STEP);
    }
    void Tap(int slot) {
        // Press and release take a frame each with no move between them, which is what separates a
        // tap from a drag in rotate mode.
        Press(SLOT_SCREEN[static_cast<std::size_t>(slot)]);
        Release(SLOT_SCREEN[static_cast<std::size_t>(slot)]);
    }
    // The last frame that ends before `t`.
    void RunBefore(double t) {
        while (Now() + STEP < t - 1e-9) app.Frame(STEP);
    }

    Vec2 ScreenOfCellCentre(Coord c) const {
        // The cell's position relative to the board can be added as it is, since the main camera
        // shows one unit as one pixel.
        const Vec3 p = BlockBoard::GetPosByCoords(c);
        return {BOARD_SCREEN.x + p.x, BOARD_SCREEN.y + p.y};
    }
    // Where the piece's head cell is drawn, in screen pixels.
    Vec2 DrawnHead(int i) {
        // The first entry of the grids list is the head cell, the one the piece's coordinates are
        // counted from.
        return blockCamera->WorldToScreenPoint(
            Block(i).GetGridsList()[0]->GetNode()->WorldPosition());
    }

    // Drags slot i's piece so its drawn head cell lands on the centre of
    // `cell`. The lift depends on the finger's height, so the finger is
    // walked there by measuring where the head is drawn.
    void DragHeadTo(int i, Coord cell, bool press = true) {
        if (press) Press(SLOT_SCREEN[static_cast<std::size_t>(i)]);
        const Vec2 goal = ScreenOfCellCentre(cell);
        Vec2 finger{360, 700};
        // Above the hold box line the lift is constant and one correction lands. Below it the lift
        // grows by 1.4 * 138.3 / 300 = 0.65 pixels per pixel of finger height, so each step
        // overshoots and leaves about 0.65 of the miss on the other side. The error still shrinks,
        // and 60 steps are plenty for any start on the screen.
        for (int step = 0; step < 60; ++step) {
            Move(finger);
            const Vec2 miss = goal - DrawnHead(i);
            if (std::abs(miss.x) < 1e-3f && std::abs(miss.y) < 1e-3f) return;
            finger = finger + miss;
        }
    }
};

TEST_F(WoodBlockTest, BuildsCellsAroundTheHeadOffsetFromThePool) {
    struct Case {
        int type;
        std::vector<Coord> coords;
    };
    const Case cases[] = {{0, {{0, 0}}},
                          {7, {{0, 0}, {0, 1}, {0, 2}}},
                          {17, {{0, 0}, {1, 0}, {2, -2}, {2, -1}, {2, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each cell of a piece is taken from the pool, so the idle count has to fall by the size
        // of the shape and be back at this value after the cleanup.
        const std::size_t idleBefore = pool->IdleCount();
        WoodBlock& b = Block(0);
        b.CreateNext(false, c.type, "");
        ASSERT_EQ(b.GetGridsList().size(), c.coords.size());
        EXPECT_EQ(pool->IdleCount(), idleBefore - c.coords.size());
        EXPECT_EQ(b.BlockType(), c.type);
        EXPECT_EQ(b.OrignBlockType(), -1);  // only a dealt grow-in records it
        const Vec2 head = b.HeadPos();
        for (std::size_t k = 0; k < c.coords.size(); ++k) {
            EXPECT_EQ(b.GetCoordsList()[k], c.coords[k]);
            Node* cell = b.GetGridsList()[k]->GetNode();
            EXPECT_EQ(cell->Parent(), PieceNode(0));
            // A Coord holds the row in x and the column in y, and rows run downwards. For type 17
            // the cell (2, -2) lies 1.2 to the left of the head and 1.2 below it.
            EXPECT_NEAR(cell->localPosition.x, head.x + 0.6f * c.coords[k].y, NEAR);
            EXPECT_NEAR(cell->localPosition.y, head.y - 0.6f * c.coords[k].x, NEAR);
        }
        EXPECT_EQ(PieceNode(0)->localScale, b.normalScale);
        EXPECT_FALSE(b.IsGray());
        // Two steps are needed to empty a piece: DeleteGrids gives the cells back, then ClearBlock
        // resets the piece itself.
        b.DeleteGrids();
        b.ClearBlock();
        EXPECT_TRUE(b.IsEmpty());
        EXPECT_EQ(pool->IdleCount(), idleBefore);
    }
}

TEST_F(WoodBlockTest, TypeMinusOneDrawsFromTheRoundAndAnUnknownTypeStaysEmpty) {
    // Type -1 makes the piece ask the round, which takes this 8 from its queue.
    round.randomTypes = {8};
    Block(1).CreateNext(false, -1, "");
    EXPECT_EQ(Block(1).BlockType(), 8);
    EXPECT_EQ(Block(1).GetGridsList().size(), 3u);

    // A number without a shape builds no cells, and a piece without cells must not react to a
    // press.
    Block(2).CreateNext(false, 999, "");
    EXPECT_TRUE(Block(2).IsEmpty());
    Press(SLOT_SCREEN[2]);
    EXPECT_FALSE(Block(2).IsTouching());
}

TEST_F(WoodBlockTest, DeleteGridsReturnsEveryCellToThePool) {
    Block(0).CreateNext(false, 18, "");
    // Copied because the cells are examined after the piece has let go of them.
    const std::vector<WoodGrid*> cells(Block(0).GetGridsList().begin(),
                                       Block(0).GetGridsList().end());
    ASSERT_EQ(cells.size(), 9u);
    Block(0).DeleteGrids();
    for (WoodGrid* g : cells) EXPECT_TRUE(Idle(g));
    Block(0).ClearBlock();
    EXPECT_TRUE(Block(0).IsEmpty());
    EXPECT_EQ(PieceNode(0)->layer, WoodBlock::REST_LAYER);
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);
}

// Every row blocked at column 4: a horizontal five fits nowhere, its upright turn does.
TEST_F(WoodBlockTest, GreyStateFollowsTheBoardFitAndAsksForTheRotateTip) {
    // Leaves columns 0 to 3 on one side and 5 to 7 on the other. Four cells in a row still fit on
    // the left, five do not, while an upright five has seven free columns.
    for (int r = 0; r < 8; ++r) ASSERT_TRUE(board->PutGrid({r, 4}, pool->Get()));
    struct Case {
        int slot, type;
        bool rotating, gray;
        int tips;
    };
    const Case cases[] = {
        {0, 12, false, true, 1},   // tray piece: grey, and the tip
        {3, 12, false, true, 0},   // the hold box never asks
        {1, 12, true, true, 0},    // rotate mode already open
        {2, 10, false, false, 0},  // a four fits beside the blocker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot * 100 + c.type);
        // Set before CreateNext, since the piece works out its grey state and asks for the tip
        // while it is being built.
        config.isShowRotating = c.rotating;
        round.rotateTips = 0;
        Block(c.slot).CreateNext(false, c.type, "");
        EXPECT_EQ(Block(c.slot).IsGray(), c.gray);
        for (WoodGrid* g : Block(c.slot).GetGridsList()) EXPECT_EQ(g->IsGray(), c.gray);
        EXPECT_EQ(round.rotateTips, c.tips);
    }
}

TEST_F(WoodBlockTest, GrowsInOverPointThreeSecondsAndIgnoresTouchesMeanwhile) {
    const double dealt = Now();
    Block(0).CreateNext(true, 3, "");
    // A piece dealt with the grow-in remembers its type here, which cancelRotate later uses to
    // undo turns.
    EXPECT_EQ(Block(0).OrignBlockType(), 3);
    EXPECT_EQ(PieceNode(0)->localScale, (Vec3{0, 0, 0}));
    // Still 0.05 s short of the end of the growth, so the press that follows has to be refused.
    RunUntil(dealt + 0.25);
    Press(SLOT_SCREEN[0]);
    EXPECT_FALSE(Block(0).IsTouching());
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);
    // A refused touch must not reach the round at all; pausing the finger hint would leave it
    // paused with no drop to resume it.
    EXPECT_EQ(round.paused, 0);
    Release(SLOT_SCREEN[0]);
    EXPECT_TRUE(round.drops.empty());

    RunUntil(dealt + 0.3);
    EXPECT_FALSE(Block(0).IsMoving());
    EXPECT_NEAR(PieceNode(0)->localScale.x, 0.35f, NEAR);
    Press(SLOT_SCREEN[0]);
    EXPECT_TRUE(Block(0).IsTouching());
    EXPECT_EQ(round.paused, 1);
}

TEST_F(WoodBlockTest, TouchDownLiftsOverActionTimeThenPreviewsWithHints) {
    Block(0).CreateNext(false, 9, "");
    Press(SLOT_SCREEN[0]);
    const double down = Now();
    Node* piece = PieceNode(0);
    EXPECT_EQ(piece->Parent(), Block(0).blockNode);
    EXPECT_EQ(piece->layer, WoodBlock::DRAG_LAYER);
    for (WoodGrid* g : Block(0).GetGridsList()) {
        EXPECT_EQ(g->GetNode()->layer, WoodBlock::DRAG_LAYER);
        // Cells shrink a little while the piece is dragged; the failed drop test checks that they
        // are back at exactly 1 after the release.
        EXPECT_NEAR(g->GetNode()->localScale.x, 0.95f, NEAR);
    }
    EXPECT_EQ(round.paused, 1);

    // The finger is below the hold box line: a partial lift plus the head offset.
    const Vec3 finger =
        blockCamera->ScreenToWorldPoint(Vec3{SLOT_SCREEN[0].x, SLOT_SCREEN[0].y, Block(0).DragZ()});
    // With the finger at y 200 this gives 1.4 * 100 / 300 = 0.47 units. The head offset is added
    // on top, so that the head cell is placed relative to the finger rather than the piece's
    // centre.
    const float lift = 1.4f * (SLOT_SCREEN[0].y - 100) / (TEMP_BOX_Y - 100);
    const Vec3 target = finger + Vec3{0, lift + Block(0).HeadPos().y, 0};

    // Stops one frame short of the 0.125 s lift: the scale is still on its way from 0.35 to 1 and
    // no preview has been asked for.
    RunBefore(down + 0.125);
    EXPECT_TRUE(round.preShows.empty());
    EXPECT_LT(piece->localScale.x, 1.0f);
    EXPECT_GT(piece->localScale.x, 0.35f);
    app.Frame(STEP);
    ASSERT_EQ(round.preShows.size(), 1u);
    EXPECT_EQ(round.preShows[0].index, 0);
    // Hints are requested with this first preview at the end of the lift. The previews during a
    // drag come without them, as the drag test checks.
    EXPECT_TRUE(round.preShows[0].showHint);
    EXPECT_NEAR(piece->localScale.x, 1.0f, NEAR);
    const Vec3 at = piece->WorldPosition();
    EXPECT_NEAR(at.x, target.x, NEAR);
    EXPECT_NEAR(at.y, target.y, NEAR);
}

TEST_F(WoodBlockTest, TouchesAreRefusedWhileTheRoundIsOverOrACelebrationPlays) {
    Block(0).CreateNext(false, 0, "");
    round.gameOver = true;
    Press(SLOT_SCREEN[0]);
    EXPECT_FALSE(Block(0).IsTouching());
    Release(SLOT_SCREEN[0]);
    // Cleared before the next press, so that each of the two reasons is shown to refuse the touch
    // by itself.
    round.gameOver = false;
    round.challengeAni = true;
    Press(SLOT_SCREEN[0]);
    EXPECT_FALSE(Block(0).IsTouching());
    Release(SLOT_SCREEN[0]);
    EXPECT_TRUE(round.drops.empty());
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);
}

// The lift above the finger falls linearly from the hold box line to nothing
// 100 pixels above the bottom edge.
TEST_F(WoodBlockTest, LiftFadesBelowTheHoldBoxLine) {
    struct Case {
        float screenY, lift;
    };
    // At 250 the lift is 1.4 * 150 / 300 = 0.7. At 40 the formula would turn negative, and the
    // expected 0 shows that it is cut off there; from 400 upwards it stays at 1.4.
    const Case cases[] = {{40, 0},     {100, 0},   {250, 0.7f}, {399, 1.4f * 299 / 300},
                          {400, 1.4f}, {900, 1.4f}};
    Block(1).CreateNext(false, 0, "");  // head offset 0
    Press(SLOT_SCREEN[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenY);
        // One move frame puts the piece at its place by the finger; it does not wait for the lift
        // that the press began.
        Move({300, c.screenY});
        const Vec3 finger = blockCamera->ScreenToWorldPoint(Vec3{300, c.screenY, Block(1).DragZ()});
        const Vec3 at = PieceNode(1)->WorldPosition();
        EXPECT_NEAR(at.y - finger.y, c.lift, NEAR);
        EXPECT_NEAR(at.x, finger.x, NEAR);
        EXPECT_NEAR(Block(1).CurWorldPos().y, at.y, NEAR);
    }
}

TEST_F(WoodBlockTest, LiftIncludesTheHeadOffsetAndScalesWithThePieceArea) {
    Block(0).CreateNext(false, 8, "");  // vertical three: head 0.6 up
    // The scale applies to the original 1.4, giving 0.7. If the second call worked on the first
    // one's result, the lift would be 0.35.
    Block(0).AdaptPos(0.5f);
    Block(0).AdaptPos(0.5f);  // a second door opening does not shrink it again
    EXPECT_NEAR(Block(0).GetExtraPos().y, 0.7f, NEAR);
    Press(SLOT_SCREEN[0]);
    Move({300, 900});
    const Vec3 finger = blockCamera->ScreenToWorldPoint(Vec3{300, 900, Block(0).DragZ()});
    // The finger at 900 is above the hold box line, so the whole 0.7 counts and the head's 0.6
    // comes on top.
    EXPECT_NEAR(PieceNode(0)->WorldPosition().y - finger.y, 0.7f + 0.6f, NEAR);
}

TEST_F(WoodBlockTest, DragPreviewsWhereTheHeadCellIsDrawn) {
    struct Case {
        int type;
        Coord cell;
        bool shown;
    };
    // Type 7 covers three columns: from column 5 it ends at 7, the last one, from column 6 it
    // would reach 8. Type 17 extends two columns to the left of its head, so column 2 is the
    // lowest that works.
    const Case cases[] = {
        {7, {0, 0}, true},  {7, {3, 4}, true},
        {7, {7, 5}, true},  {7, {2, 6}, false},  // would hang over the right edge
        {17, {5, 2}, true}, {17, {5, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.cell.x) + "," +
                     std::to_string(c.cell.y));
        // Calls left over from the previous case would otherwise satisfy the check that a preview
        // was made.
        round.preShows.clear();
        Block(0).CreateNext(false, c.type, "");
        DragHeadTo(0, c.cell);
        const Vec2 head = DrawnHead(0);
        const Vec2 centre = ScreenOfCellCentre(c.cell);
        EXPECT_NEAR(head.x, centre.x, 0.01f);
        EXPECT_NEAR(head.y, centre.y, 0.01f);
        ASSERT_FALSE(round.preShows.empty());
        EXPECT_FALSE(round.preShows.back().showHint);
        EXPECT_EQ(board->CanDrop(), c.shown);
        if (c.shown) {
            ASSERT_EQ(board->CurCoordsList().size(), Block(0).GetCoordsList().size());
            EXPECT_EQ(board->CurCoordsList()[0], c.cell);
        }
        Move(OFF_BOARD_SCREEN);
        // Leaving the board has to withdraw the last preview, or the release below would drop the
        // piece where it was shown before.
        EXPECT_FALSE(board->CanDrop());
        Release(OFF_BOARD_SCREEN);
        // Waits out the 0.125 s glide, so the piece is at rest before it is emptied for the next
        // case.
        RunUntil(Now() + 0.2);
        Block(0).DeleteGrids();
        Block(0).ClearBlock();
    }
}

TEST_F(WoodBlockTest, DragReportsTheHoldBoxHighlightOnlyForTrayPieces) {
    Block(0).CreateNext(false, 0, "");
    Block(3).CreateNext(false, 0, "");
    Press(SLOT_SCREEN[0]);
    Move({400, 500});
    Release({400, 500});
    RunUntil(Now() + 0.2);
    Press(SLOT_SCREEN[3]);
    Move({400, 500});
    Release({400, 500});
    // One entry for one move frame: presses and releases report nothing, and neither does the
    // piece that already sits in the hold box.
    EXPECT_EQ(round.preShowTempBox, std::vector<int>{0});
}

TEST_F(WoodBlockTest, ASuccessfulDropHandsTheCellsToTheBoardAndRestsThePiece) {
    Block(1).CreateNext(false, 9, "");
    const std::vector<WoodGrid*> cells(Block(1).GetGridsList().begin(),
                                       Block(1).GetGridsList().end());
    DragHeadTo(1, {4, 4});
    ASSERT_TRUE(board->CanDrop());
    Release(ScreenOfCellCentre({4, 4}));
    // The release reaches the round with the piece's index, and the board then takes the cells and
    // reports through onDropSuc.
    EXPECT_EQ(round.drops, std::vector<int>{1});
    EXPECT_TRUE(round.failed.empty());
    EXPECT_EQ(round.dropSuc.size(), 1u);
    EXPECT_TRUE(Block(1).IsEmpty());
    // The very cells of the piece now lie on the board; they are handed over, not copied or
    // returned to the pool. The fourth cell of the square is at (1, 1) from the head, hence (5,
    // 5).
    EXPECT_EQ(board->GetGrid({4, 4}), cells[0]);
    EXPECT_EQ(board->GetGrid({5, 5}), cells[3]);
    // After a success the emptied node goes to its rest position in the same frame, without the
    // glide of a failed drop.
    Node* piece = PieceNode(1);
    EXPECT_EQ(piece->Parent(), Block(1).touchNode);
    EXPECT_EQ(piece->layer, WoodBlock::REST_LAYER);
    EXPECT_EQ(piece->localPosition, Block(1).GetOriginalPos());
    EXPECT_EQ(piece->localScale, Block(1).normalScale);
}

TEST_F(WoodBlockTest, AFailedDropGlidesBackOverActionTimeAndEndsWithDropBack) {
    Block(0).CreateNext(false, 4, "");
    Press(SLOT_SCREEN[0]);
    Move(OFF_BOARD_SCREEN);
    Release(OFF_BOARD_SCREEN);
    const double released = Now();
    EXPECT_EQ(round.failed, std::vector<int>{0});
    EXPECT_EQ(round.resumed, 1);
    Node* piece = PieceNode(0);
    // The shrinking for the drag is undone at the release, before the glide starts.
    for (WoodGrid* g : Block(0).GetGridsList()) EXPECT_EQ(g->GetNode()->localScale.x, 1.0f);

    RunBefore(released + 0.125);
    EXPECT_EQ(sounds.Count(AudioIndex::DropBack), 0);
    // The piece stays under the block layer for the whole glide and changes parent in the last
    // frame, because the glide target is given in that layer's space.
    EXPECT_EQ(piece->Parent(), Block(0).blockNode);
    app.Frame(STEP);
    EXPECT_EQ(sounds.Count(AudioIndex::DropBack), 1);
    EXPECT_EQ(piece->Parent(), Block(0).touchNode);
    EXPECT_EQ(piece->localPosition, Block(0).GetOriginalPos());
    EXPECT_NEAR(piece->localScale.x, 0.35f, NEAR);
    EXPECT_EQ(piece->layer, WoodBlock::REST_LAYER);
    for (WoodGrid* g : Block(0).GetGridsList()) EXPECT_EQ(g->GetNode()->layer, 9);
    EXPECT_FALSE(Block(0).IsEmpty());
}

// The glide's end in the block camera's space is the same screen point as the rest in the tray.
TEST_F(WoodBlockTest, TheGlideTargetSitsOverTheTraySlot) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The two positions are about 2000 units apart in the world. Projecting each through its
        // own camera shows whether the change of parent at the end of the glide is invisible on
        // screen.
        const Vec3 rest =
            Block(i).touchNode->LocalToWorld().TransformPoint(Block(i).GetOriginalPos());
        const Vec3 glide =
            Block(i).blockNode->LocalToWorld().TransformPoint(Block(i).GetTmpOriginalPos());
        const Vec2 a = touchCamera->WorldToScreenPoint(rest);
        const Vec2 b = blockCamera->WorldToScreenPoint(glide);
        EXPECT_NEAR(a.x, SLOT_SCREEN[static_cast<std::size_t>(i)].x, 0.01f);
        EXPECT_NEAR(a.y, SLOT_SCREEN[static_cast<std::size_t>(i)].y, 0.01f);
        EXPECT_NEAR(b.x, a.x, 0.01f);
        EXPECT_NEAR(b.y, a.y, 0.01f);
    }
}

TEST_F(WoodBlockTest, OnlyATrayPieceOverTheLitHoldBoxGoesIntoIt) {
    struct Case {
        int slot;
        bool shown, intoBox;
    };
    // The hold box takes pieces from the tray while it is lit. Slot 1 finds it unlit, and slot 3
    // is the box itself, so both go back to where they came from.
    const Case cases[] = {{0, true, true}, {2, true, true}, {1, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Empties every slot and not just the one under test, because an earlier case may have
        // left its piece in slot 3.
        for (WoodBlock* b : blocks) {
            b->DeleteGrids();
            b->ClearBlock();
        }
        sounds.Reset();
        round.dropSuc.clear();
        round.tempBoxShown = c.shown;
        Block(c.slot).CreateNext(false, 5, "");
        const std::vector<WoodGrid*> cells(Block(c.slot).GetGridsList().begin(),
                                           Block(c.slot).GetGridsList().end());
        Press(SLOT_SCREEN[static_cast<std::size_t>(c.slot)]);
        Move(OFF_BOARD_SCREEN);
        Release(OFF_BOARD_SCREEN);
        const double released = Now();
        RunBefore(released + 0.125);
        // Sounds belong to the end of the glide; none may be heard while the piece is still on its
        // way.
        EXPECT_EQ(sounds.Total(), 0);
        app.Frame(STEP);
        if (c.intoBox) {
            EXPECT_EQ(sounds.Count(AudioIndex::DropDown), 1);
            EXPECT_TRUE(Block(c.slot).IsEmpty());
            for (WoodGrid* g : cells) EXPECT_TRUE(Idle(g));
            // The hold box builds its own piece of the same type instead of taking over the cells,
            // which went back to the pool. It also skips the grow-in and can be touched at once.
            EXPECT_EQ(Block(3).BlockType(), 5);
            EXPECT_EQ(Block(3).GetGridsList().size(), 3u);
            EXPECT_FALSE(Block(3).IsMoving());
            // The round is told of a success with a delay of 1 although the board took nothing.
            EXPECT_EQ(round.dropSuc, std::vector<float>{1.0f});
        } else {
            EXPECT_EQ(sounds.Count(AudioIndex::DropBack), 1);
            EXPECT_FALSE(Block(c.slot).IsEmpty());
            EXPECT_TRUE(round.dropSuc.empty());
        }
    }
}

TEST_F(WoodBlockTest, AMoveIntoTheHoldBoxEndsARunningTutorialHint) {
    struct Case {
        int step, finished;
    };
    // Step 0 stands for no tutorial running, so nothing is finished; with step 2 the move has to
    // finish it exactly once.
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        round.guideStep = c.step;
        round.finishGuide = 0;
        Block(3).DeleteGrids();
        Block(3).ClearBlock();
        Block(0).CreateNext(false, 0, "");
        // Started directly, without a drag. The target is slot 3's rest position in the block
        // layer's space, the same space the glide uses.
        Block(0).PutIntoTempBox(Block(3).GetTmpOriginalPos());
        RunUntil(Now() + 0.2);
        EXPECT_EQ(round.finishGuide, c.finished);
    }
}

TEST_F(WoodBlockTest, TheRotateIndicatorSpinsHalfATurnEveryTwoSecondsWithoutEnd) {
    Block(0).CreateNext(false, 3, "");
    Node* indicator = Block(0).spriteRenderer;
    Block(0).SetRotatingShow(true);
    EXPECT_TRUE(Block(0).getRotatingShow());
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_EQ(indicator->layer, WoodBlock::REST_LAYER);
    const double start = Now();
    struct Case {
        double at;
        float angle;
    };
    // Half a turn in two seconds is -90 degrees per second. The angle keeps counting past a full
    // turn, so 5 s give -450 and not -90.
    for (const Case c : {Case{1, -90}, Case{2, -180}, Case{3, -270}, Case{5, -450}}) {
        RunUntil(start + c.at);
        EXPECT_NEAR(indicator->localEulerAngles.z, c.angle, 0.01f) << c.at;
    }
    // A second request switches it off and pauses the spin.
    Block(0).SetRotatingShow(true);
    EXPECT_FALSE(Block(0).getRotatingShow());
    EXPECT_FALSE(indicator->ActiveSelf());
    const float paused = indicator->localEulerAngles.z;
    // Frames pass with the indicator off, so a spin that was merely hidden would show up as a
    // changed angle.
    Frames(30);
    EXPECT_EQ(indicator->localEulerAngles.z, paused);
}

TEST_F(WoodBlockTest, ATapInRotateModeTurnsOnceAndASecondTapDuringTheTurnIsIgnored) {
    Block(0).CreateNext(false, 1, "");
    Block(0).SetRotatingShow(true);
    config.isShowRotating = true;
    Tap(0);
    // The time of the release, from which the 0.2 s of the turn are counted.
    const double tapped = Now();
    // The tap itself raises this flag, while the turn is still running; the piece refuses another
    // turn until it ends.
    EXPECT_TRUE(config.canDecreaseRotateNum);
    EXPECT_FALSE(Block(0).CanRotate());
    EXPECT_TRUE(round.drops.empty());
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);  // a tap does not lift

    RunUntil(tapped + 0.1);
    EXPECT_LT(PieceNode(0)->localEulerAngles.z, -10.0f);
    EXPECT_GT(PieceNode(0)->localEulerAngles.z, -90.0f);
    Tap(0);
    RunBefore(tapped + 0.2);
    EXPECT_EQ(Block(0).BlockType(), 1);
    EXPECT_EQ(sounds.Count(AudioIndex::DropDown), 0);
    app.Frame(STEP);
    // The type changes in the last frame of the turn. The node's angle returns to 0 in that same
    // frame, because the new cells already lie in the turned shape and would otherwise appear
    // turned twice.
    EXPECT_EQ(Block(0).BlockType(), 2);
    EXPECT_EQ(Block(0).GetCoordsList()[1], (Coord{1, 0}));
    EXPECT_EQ(PieceNode(0)->localEulerAngles.z, 0.0f);
    EXPECT_TRUE(Block(0).CanRotate());
    EXPECT_EQ(sounds.Count(AudioIndex::DropDown), 1);
    EXPECT_EQ(round.tempBoxTips, 1);
    // Time enough for two more turns, so a second tap that had been queued instead of ignored
    // would show here.
    RunUntil(Now() + 0.5);
    EXPECT_EQ(Block(0).BlockType(), 2);
}

TEST_F(WoodBlockTest, TurningTheSquarePlaysTheTurnAndTheSoundButRebuildsNothing) {
    Block(0).CreateNext(false, 9, "");
    const std::vector<WoodGrid*> cells(Block(0).GetGridsList().begin(),
                                       Block(0).GetGridsList().end());
    Block(0).SetRotatingShow(true);
    Tap(0);
    Frames(6);
    EXPECT_LT(PieceNode(0)->localEulerAngles.z, -10.0f);
    RunUntil(Now() + 0.2);
    EXPECT_EQ(sounds.Count(AudioIndex::DropDown), 1);
    EXPECT_EQ(Block(0).BlockType(), 9);
    // The square turns into itself, so the very same cells must still be there. The flag below
    // shows that the turn counts as one nevertheless.
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), Block(0).GetGridsList().begin(),
                           Block(0).GetGridsList().end()));
    EXPECT_TRUE(config.canDecreaseRotateNum);
}

TEST_F(WoodBlockTest, TwoTurnsAndACancelReturnToTheDealtType) {
    const double dealt = Now();
    Block(2).CreateNext(true, 3, "");
    config.isShowRotating = true;  // the mode opened while it grew: it marks itself
    // Growing takes 0.3 s. The piece looks at the shared flag when it is done and switches its own
    // indicator on.
    RunUntil(dealt + 0.35);
    ASSERT_TRUE(Block(2).getRotatingShow());
    // Taken while the piece already has its three cells. Each rebuild must give back as many as it
    // takes, so the count has to be the same after two turns and the cancel.
    const std::size_t idle = pool->IdleCount();
    for (int turn = 0; turn < 2; ++turn) {
        Tap(2);
        // Outlasts the 0.2 s turn; a tap during it would be ignored and the second turn lost.
        RunUntil(Now() + 0.25);
    }
    EXPECT_EQ(Block(2).BlockType(), 5);  // 3 -> 4 -> 5
    EXPECT_EQ(Block(2).OrignBlockType(), 3);
    Block(2).cancelRotate();
    EXPECT_EQ(Block(2).BlockType(), 3);
    EXPECT_EQ(Block(2).GetCoordsList()[2], (Coord{1, 1}));
    EXPECT_EQ(Block(2).GetGridsList().size(), 3u);
    EXPECT_EQ(pool->IdleCount(), idle);  // old cells went back as new ones came out
    Block(2).cancelRotate();             // already the dealt type: nothing
    EXPECT_EQ(Block(2).BlockType(), 3);
}

TEST_F(WoodBlockTest, DraggingInRotateModeLiftsAndDropsInsteadOfTurning) {
    Block(0).CreateNext(false, 0, "");
    Block(0).SetRotatingShow(true);
    Press(SLOT_SCREEN[0]);
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);  // nothing moves on the press
    // The press has been made above, so the helper is told not to press again. The first move is
    // what turns the touch into a drag.
    DragHeadTo(0, {2, 2}, false);
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).blockNode);
    EXPECT_EQ(PieceNode(0)->localScale, Block(0).dragScale);
    EXPECT_FALSE(Block(0).spriteRenderer->ActiveSelf());
    Release(ScreenOfCellCentre({2, 2}));
    EXPECT_EQ(round.drops, std::vector<int>{0});
    EXPECT_TRUE(Block(0).IsEmpty());
    // A drag in rotate mode is not a turn, so the flag that a tap raises stays down.
    EXPECT_FALSE(config.canDecreaseRotateNum);
}

TEST_F(WoodBlockTest, LosingFocusMidDragDropsThePiece) {
    struct Case {
        bool overBoard, dropped;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.overBoard);
        round.drops.clear();
        sounds.Reset();
        Block(1).CreateNext(false, 0, "");
        if (c.overBoard) {
            // Above the board, losing focus places the piece as a normal release would; off the
            // board, the other case, it glides back and sounds DropBack.
            DragHeadTo(1, {6, 1});
        } else {
            Press(SLOT_SCREEN[1]);
            Move(OFF_BOARD_SCREEN);
        }
        app.Input().Focus(false);
        app.Frame(STEP);
        // The drop is asked for in both cases, and the board decides on the outcome.
        EXPECT_EQ(round.drops, std::vector<int>{1});
        EXPECT_FALSE(Block(1).IsTouching());
        EXPECT_EQ(Block(1).IsEmpty(), c.dropped);
        RunUntil(Now() + 0.2);
        EXPECT_EQ(sounds.Count(AudioIndex::DropBack), c.dropped ? 0 : 1);
        // The finger's late release changes nothing.
        app.Input().Focus(true);
        // The touch ended with the loss of focus, so this release must not cause a second drop.
        Release(OFF_BOARD_SCREEN);
        EXPECT_EQ(round.drops.size(), 1u);
        // Takes the placed cell off again, so the second case starts on an empty board.
        board->ClearBoard();
        Block(1).DeleteGrids();
        Block(1).ClearBlock();
    }
}

TEST_F(WoodBlockTest, LosingFocusDuringAnUnmovedRotateModeTouchNeitherDropsNorTurns) {
    Block(0).CreateNext(false, 1, "");
    Block(0).SetRotatingShow(true);
    Press(SLOT_SCREEN[0]);
    app.Input().Focus(false);
    app.Frame(STEP);
    EXPECT_FALSE(Block(0).IsTouching());
    EXPECT_TRUE(round.drops.empty());
    // The touch was given up with the focus. Press and release without a move would otherwise make
    // a tap and start a turn.
    Release(SLOT_SCREEN[0]);
    RunUntil(Now() + 0.3);
    EXPECT_EQ(Block(0).BlockType(), 1);
    EXPECT_EQ(PieceNode(0)->Parent(), Block(0).touchNode);
}

TEST_F(WoodBlockTest, EmptyingAPieceMidTurnStopsTheTurnWithoutRebuilding) {
    Block(0).CreateNext(false, 1, "");
    Block(0).SetRotatingShow(true);
    Tap(0);
    Frames(3);
    // Read in the middle of the turn, while the piece still holds the two cells of type 1.
    const std::size_t idle = pool->IdleCount();
    Block(0).DeleteGrids();
    Block(0).ClearBlock();
    EXPECT_TRUE(Block(0).CanRotate());
    // The angle is reset right away, or the next piece in this slot would appear tilted.
    EXPECT_EQ(PieceNode(0)->localEulerAngles.z, 0.0f);
    RunUntil(Now() + 0.3);
    EXPECT_TRUE(Block(0).IsEmpty());
    // Both cells are back in the pool. Had the turn gone on to its rebuild, two would have been
    // taken out again.
    EXPECT_EQ(pool->IdleCount(), idle + 2);
    EXPECT_EQ(sounds.Count(AudioIndex::DropDown), 0);
}

TEST_F(WoodBlockTest, BuildingOverAPieceReturnsItsOldCells) {
    const std::size_t idle = pool->IdleCount();
    Block(0).CreateNext(false, 18, "");
    Block(0).CreateNext(false, 7, "");
    EXPECT_EQ(Block(0).GetGridsList().size(), 3u);
    // Type 18 took nine cells and type 7 three. Just three are missing in the end, so the nine
    // were returned when the slot was built over.
    EXPECT_EQ(pool->IdleCount(), idle - 3);
}

TEST_F(WoodBlockTest, UpdateWoodBlockRaisesTheRestByThePieceAreaScale) {
    Block(1).CreateNext(false, 0, "");
    const Vec3 rest = Block(1).GetOriginalPos();
    Block(1).UpdateWoodBlock(0.5f);
    EXPECT_NEAR(Block(1).GetOriginalPos().y, rest.y + 1.7f * 0.5f, NEAR);
    EXPECT_EQ(PieceNode(1)->localPosition, Block(1).GetOriginalPos());
    // The raise is 1.7 * 0.5 = 0.85 and is measured from the slot each time; adding to the last
    // result would give 1.7 after this call.
    Block(1).UpdateWoodBlock(0.5f);  // from the slot again, not raised twice
    EXPECT_NEAR(Block(1).GetOriginalPos().y, rest.y + 0.85f, NEAR);
}

TEST_F(WoodBlockTest, SceneDataRegistersThePieceByName) {
    EXPECT_TRUE(app.Registry().Has("WoodBlock"));
    // The fixture's scene came from data: every wired field is in place.
    WoodBlock& b = Block(2);
    // The scene data gives these fields as node paths or names. Some of them end up as nodes,
    // while the cameras and the board below are resolved to the component on the named node.
    EXPECT_EQ(b.blockTransform->Name(), "Piece2");
    EXPECT_EQ(b.touchNode->Name(), "Tray");
    EXPECT_EQ(b.blockNode->Name(), "BlockLayer");
    EXPECT_EQ(b.blockCamera, blockCamera);
    EXPECT_EQ(b.touchCamera, touchCamera);
    EXPECT_EQ(b.mainCamera, mainCamera);
    EXPECT_EQ(b.blockBoard, board);
    EXPECT_EQ(b.spriteRenderer->Name(), "Rotate2");
}

}  // namespace
