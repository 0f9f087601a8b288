/*
 * Checks how a board cell, WoodGrid, behaves over its life: taken from a GridPool, lit, iced,
 * broken, dropped and handed back. Tests get a cell, call a method on it, then advance the
 * fixture's clock frame by frame and read the cell's nodes, body, animators and timers. The
 * fixture's app, pool and clock are shared within a test, so loops over cases take fresh cells and
 * measure time from a stored start. Frame counts matter: a step is 1/60 s, so 3 frames are 0.05 s,
 * 15 are 0.25 s and 30 are 0.5 s. Destroyed nodes are looked at after one more frame, when the
 * destruction has taken effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "game/board/GridPool.h"
#include "game/board/IceBreakEffect.h"
#include "game/board/WoodGrid.h"
#include "game/util/SoundSink.h"
#include "tests/support/BoardSceneFixture.h"
#include "tests/support/PixelCamera.h"

namespace {

using boardtest::BoardScene;
using engine::Node;
using engine::Vec3;
using Tessaroo::AudioIndex;
using Tessaroo::GridPool;
using Tessaroo::IceBreakEffect;
using Tessaroo::SoundSink;
using Tessaroo::WoodGrid;

// Tolerance for float results that come out of a division or a clip, where exact equality would be
// too strict.
constexpr float NEAR = 1e-4f;

struct WoodGridTest : BoardScene {
    // Moves the cell from the pool to the board, since the pool would otherwise stay its parent
    // and child counts or sibling order on the board would mean nothing.
    WoodGrid* OnBoard() {
        WoodGrid* grid = pool->Get();
        grid->GetNode()->SetParent(board);
        return grid;
    }
    // A cell at rest has a kinematic body, which physics does not move; the fall begins when that
    // flag is cleared.
    bool Falling(const WoodGrid* grid) const { return !grid->Body()->isKinematic; }
    // True needs all four shades, so a false result says just that at least one is hidden. Tests
    // that care which one ask the shade itself.
    bool ShadesShown(const WoodGrid* grid) const {
        return grid->bottomShade->ActiveSelf() && grid->topShade->ActiveSelf() &&
               grid->leftShade->ActiveSelf() && grid->rightShade->ActiveSelf();
    }

    // Initialised after the BoardScene base is built, so app is ready to take the child here.
    Node* board = app.SceneRoot().AddChild("Board");
};

TEST_F(WoodGridTest, PoolStartsWithFortyIdleCellsFromTheTemplate) {
    EXPECT_EQ(GridPool::Instance(app), pool);
    ASSERT_EQ(pool->IdleCount(), 40u);
    WoodGrid* grid = pool->Get();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(pool->IdleCount(), 39u);
    EXPECT_TRUE(grid->GetNode()->ActiveInHierarchy());
    ASSERT_NE(grid->Body(), nullptr) << "the model carries the physics body";
    ASSERT_NE(grid->mesh, nullptr);
    EXPECT_TRUE(grid->Body()->isKinematic);
    EXPECT_TRUE(ShadesShown(grid));
    EXPECT_FALSE(grid->imgIceAll->ActiveSelf());
    EXPECT_FALSE(grid->imgIceHalf->ActiveSelf());
    // Samples the cell at several depths, from its root down to shades and ice overlays, because a
    // part left on another layer would be drawn by another camera.
    for (const Node* part : {grid->GetNode(), grid->model, grid->mesh->GetNode(), grid->bottomShade,
                             grid->rightShade, grid->imgIceAll, grid->imgIceHalf}) {
        EXPECT_EQ(part->layer, WoodGrid::GRID_LAYER) << part->Path();
    }
    // A layer set on the root must reach nested parts too, here the model and an ice overlay.
    grid->SetLayer(9);
    EXPECT_EQ(grid->model->layer, 9);
    EXPECT_EQ(grid->imgIceHalf->layer, 9);
    EXPECT_FALSE(grid->IsStar());
}

TEST_F(WoodGridTest, ASettledCellIsOneItemItsShadesThePicturesEdges) {
    using Side = engine::EdgeShades::Side;
    testing_support::AddPixelCamera(app, "Camera");
    WoodGrid* grid = OnBoard();
    // Runs a frame first so that the draw list reflects the latest change, then copies out the
    // items that belong to this cell or its descendants. Each call therefore moves the clock on by
    // one step.
    const auto itemsOf = [&] {
        Frames(1);
        std::vector<engine::DrawItem> items;
        for (const engine::DrawItem& item : app.LastDrawList().items) {
            if (item.node == grid->GetNode() || grid->GetNode()->IsAncestorOf(item.node)) {
                items.push_back(item);
            }
        }
        return items;
    };
    auto items = itemsOf();
    // The four shades add no items of their own: they travel as edge data on the mesh's item,
    // which keeps a cell to a single draw.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].node, grid->mesh->GetNode());
    // The template's shades: 0.05 of the cell's 0.6 on every side.
    for (int side = 0; side < engine::EdgeShades::SIDES; ++side) {
        // The share is a fraction of the picture's width, not a length: 0.05 / 0.6 is about 0.083.
        EXPECT_NEAR(items[0].edges.share[side], 0.05f / 0.6f, NEAR) << side;
        EXPECT_GT(items[0].edges.colour[side].a, 0) << side;
    }
    EXPECT_EQ(items[0].edgeFrame, (engine::Rect{0, 0, 1, 1}));

    grid->SetBottomShadeActive(false);
    items = itemsOf();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].edges.share[Side::BOTTOM], 0.0f) << "row 7's cells hide the bottom one";
    EXPECT_GT(items[0].edges.share[Side::TOP], 0.0f);
    grid->SetBottomShadeActive(true);

    // Raised, the picture grows and the shades stay on the cell's own square.
    grid->PreShowClearLine();
    items = itemsOf();
    ASSERT_EQ(items.size(), 1u);
    // The frame is the cell's own square measured in units of the enlarged picture. With a scale
    // of 1.25, for example, it would be 0.8 wide and start at 0.1, which keeps its centre at 0.5.
    EXPECT_NEAR(items[0].edgeFrame.w, 1 / WoodGrid::RAISED_LOOK_SCALE, NEAR);
    EXPECT_NEAR(items[0].edgeFrame.x + items[0].edgeFrame.w / 2, 0.5f, NEAR);
    grid->FinishPreShowClearLine();

    // Starts the fall directly, without the wave delay that Die adds.
    grid->PlayDropEffect();
    items = itemsOf();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].edges.Any()) << "a falling cell has no shades";
    EXPECT_FALSE(ShadesShown(grid));
}

TEST_F(WoodGridTest, GreyLookIsTheMeshGreyFlag) {
    WoodGrid* grid = pool->Get();
    grid->SetGray(true);
    EXPECT_TRUE(grid->IsGray());
    EXPECT_TRUE(grid->mesh->grey);
    grid->SetGray(false);
    EXPECT_FALSE(grid->mesh->grey);
}

TEST_F(WoodGridTest, PlainCellFallsInItsWaveAndIsBackInThePoolAfterOnePointZeroFiveSeconds) {
    struct Case {
        int clearIndex;
        int fallFrame;  // 0.05 s for an even index, 0.1 s for an odd one
    };
    // Two even and two odd indices show that the delay depends on parity and does not grow with
    // the index.
    for (const Case c : {Case{0, 3}, Case{3, 6}, Case{4, 3}, Case{7, 6}}) {
        SCOPED_TRACE(c.clearIndex);
        WoodGrid* grid = OnBoard();
        const double start = Now();
        grid->Die(c.clearIndex);
        // Stops one frame short of the fall, so the next single frame pins the start exactly.
        Frames(c.fallFrame - 1);
        EXPECT_FALSE(Falling(grid));
        EXPECT_TRUE(ShadesShown(grid));
        Frames(1);
        EXPECT_TRUE(Falling(grid)) << "falls at " << Now() - start;
        EXPECT_FALSE(grid->bottomShade->ActiveSelf());
        EXPECT_FALSE(grid->leftShade->ActiveSelf());
        EXPECT_EQ(grid->GetIceState(), -1) << "a plain cell's fall takes it below no ice";
        // The return is timed from the call to Die, not from the start of the fall, so cells of
        // both waves go back at the same moment.
        RunUntil(start + WoodGrid::DIE_DELAY - boardtest::STEP);
        EXPECT_FALSE(Idle(grid));
        EXPECT_GT((grid->model->localPosition - WoodGrid::MODEL_REST_POSITION).Length(), 1.0f)
            << "physics threw the model";
        Frames(1);
        EXPECT_NEAR(Now() - start, WoodGrid::DIE_DELAY, 1e-6);
        EXPECT_TRUE(Idle(grid));
    }
}

TEST_F(WoodGridTest, FallPushesUpAndAwayWithTheSeededRandom) {
    // Builds a separate app for each call so that nothing else draws from its random numbers.
    // Components are registered before the pool is added, and the two vectors are returned as
    // copies because the app and its cell are gone when the lambda ends.
    auto fallOnce = [](std::uint64_t seed) {
        engine::App other{boardtest::ShippedResources(seed)};
        engine::RegisterEngineComponents(other.Registry());
        Tessaroo::RegisterBoardComponents(other.Registry());
        Node* node = other.SceneRoot().AddChild("GridPool");
        node->AddComponent<GridPool>();
        WoodGrid* grid = GridPool::Instance(other)->Get();
        grid->PlayDropEffect();
        other.Frame(boardtest::STEP);
        return std::pair{grid->Body()->velocity, grid->Body()->angularVelocity};
    };
    const auto [velocity, spin] = fallOnce(11);
    // Up by 500..649 and back by 251..300 newtons over one step of a 1 kg body.
    EXPECT_GE(velocity.y, 500 * boardtest::STEP - 9.81 * boardtest::STEP - 1e-3);
    // Speed is force times step over mass: 500 / 60 is about 8.33 and 650 / 60 about 10.83.
    // Gravity takes off about 0.16 in the step, which matters for the lower bound but can't push
    // the value over the upper one.
    EXPECT_LE(velocity.y, 650 * boardtest::STEP);
    // The push is towards negative z, so the weakest push, 251, gives the upper bound of about
    // -4.18 and the strongest, 300, the lower bound of -5.
    EXPECT_LE(velocity.z, -251 * boardtest::STEP + 1e-3);
    EXPECT_GE(velocity.z, -300 * boardtest::STEP - 1e-3);
    EXPECT_GT(spin.Length(), 0.0f) << "pushed off centre, the cell tumbles";
    // Compared exactly, not within a tolerance: a repeated seed must reproduce the whole
    // simulation step.
    const auto [again, againSpin] = fallOnce(11);
    EXPECT_EQ(again, velocity) << "same seed, same tumble";
    EXPECT_EQ(againSpin, spin);
    EXPECT_NE(fallOnce(12).first, velocity);
}

TEST_F(WoodGridTest, IceWeakensAQuarterSecondAfterAClearAndTheCellStays) {
    struct Case {
        int ice;
        int after;
    };
    for (const Case c : {Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.ice);
        // The sink belongs to the app and outlives a case, so without the reset the second case
        // would count the first one's sound as well.
        app.Extension<SoundSink>().Reset();
        WoodGrid* grid = OnBoard();
        grid->SetIceState(c.ice);
        const double start = Now();
        grid->Die(2);
        // 14 frames are about 0.233 s, the last step before the delay of 0.25 s; neither the state
        // nor the sound may change yet.
        Frames(14);
        EXPECT_EQ(grid->GetIceState(), c.ice);
        EXPECT_EQ(app.Extension<SoundSink>().Count(AudioIndex::Ice_Broken), 0);
        Frames(1);
        EXPECT_NEAR(Now() - start, WoodGrid::ICE_BREAK_DELAY, 1e-6);
        EXPECT_EQ(grid->GetIceState(), c.after);
        // Full ice has one overlay and half ice another. State 2 shows the first, state 1 the
        // second, and state 0 neither.
        EXPECT_EQ(grid->imgIceAll->ActiveSelf(), c.after == 2);
        EXPECT_EQ(grid->imgIceHalf->ActiveSelf(), c.after == 1);
        EXPECT_EQ(app.Extension<SoundSink>().Count(AudioIndex::Ice_Broken), 1);
        EXPECT_TRUE(grid->goIce1->ActiveSelf());
        EXPECT_TRUE(grid->goIce2->ActiveSelf());
        // The arrival animator is switched off by the break, so it can't write its own pose over
        // the overlays afterwards.
        EXPECT_FALSE(grid->aniIce->Enabled());
        // Two seconds is well past the time at which a plain cell would have gone back. Even the
        // case that ends at state 0 stays, because this clear was spent on the ice; falling takes
        // another one.
        RunUntil(start + 2.0);
        EXPECT_FALSE(Idle(grid)) << "ice keeps the cell on the board";
        EXPECT_FALSE(Falling(grid));
    }
}

TEST_F(WoodGridTest, APlainCellsIceIsOffAndComesOnWithIceUntilTheCellGoesBack) {
    WoodGrid* grid = OnBoard();
    Node* ice = grid->aniIce->GetNode();
    EXPECT_FALSE(ice->ActiveInHierarchy()) << "a plain cell walks and draws nothing of its ice";
    grid->SetIceState(2);
    EXPECT_TRUE(ice->ActiveInHierarchy());
    EXPECT_TRUE(grid->imgIceAll->ActiveInHierarchy());
    // Lets the 0.45 s arrival clip finish, so the break that follows acts on settled ice.
    Frames(30);
    grid->SetIceState(0);
    // The state is already 0 here, yet the ice node must stay active, since the flying pieces hang
    // below it and would vanish with it.
    grid->BreakIce();  // the last of it shatters: the pieces must still fly
    EXPECT_TRUE(grid->goIce1->ActiveInHierarchy());
    grid->OnDie();
    EXPECT_FALSE(ice->ActiveSelf());
    // Draws cells until the same one turns up. This ends because OnDie has put the cell back among
    // the idle ones.
    WoodGrid* again = pool->Get();
    while (again != grid) again = pool->Get();
    EXPECT_FALSE(again->aniIce->GetNode()->ActiveInHierarchy());
}

TEST_F(WoodGridTest, IceArrivalPlaysOnlyWhenIceAppearsOnACellWithoutIt) {
    WoodGrid* grid = OnBoard();
    grid->SetIceStateDelay(2, 1.8f);
    // RunUntil takes a clock time, not a duration. The plain 1.8 works because the delay was set
    // before any frame ran; stopping one step early shows that the ice isn't early either.
    RunUntil(1.8 - boardtest::STEP);
    EXPECT_EQ(grid->GetIceState(), 0);
    Frames(1);
    EXPECT_EQ(grid->GetIceState(), 2);
    EXPECT_TRUE(grid->imgIceAll->ActiveSelf());
    EXPECT_TRUE(grid->aniIce->IsPlaying(WoodGrid::STATE_ICE_MAKER));
    Frames(30);
    EXPECT_NEAR(grid->imgIceAll->alpha, 1.0f, NEAR) << "the arrival fades the overlay in";
    EXPECT_FALSE(grid->aniIce->IsPlaying());
    // Going from 2 to 1 swaps the overlays at once, while going from 0 to 2 played the arrival
    // clip.
    grid->SetIceState(1);
    EXPECT_FALSE(grid->aniIce->IsPlaying()) << "weakening is no arrival";
    EXPECT_TRUE(grid->imgIceHalf->ActiveSelf());
    EXPECT_FALSE(grid->imgIceAll->ActiveSelf());
}

TEST_F(WoodGridTest, RaisingTwiceAndLoweringOnceLeavesTheCellLowered) {
    WoodGrid* grid = OnBoard();
    const std::string own = grid->mesh->sprite;
    // If the cell's own picture were the lit one, the sprite checks below would pass without
    // proving anything.
    ASSERT_NE(own, grid->litSprite);
    grid->PreShowClearLine();
    // The second raise must not store the current sprite as the cell's own: by now it is the lit
    // one, and lowering would then leave the cell lit for good.
    grid->PreShowClearLine();
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, WoodGrid::PRE_SHOW_Z);
    EXPECT_FLOAT_EQ(grid->PictureScale(), WoodGrid::RAISED_LOOK_SCALE) << "a raise must show";
    EXPECT_TRUE(grid->IsLit());
    EXPECT_EQ(grid->mesh->sprite, grid->litSprite) << "and light up";
    grid->FinishPreShowClearLine();
    EXPECT_FALSE(grid->IsPreShow());
    EXPECT_FALSE(grid->IsLit());
    EXPECT_EQ(grid->mesh->sprite, own) << "its own picture back, not the lit one twice over";
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(grid->PictureScale(), 1.0f);

    // Sets a depth by hand that lowering would reset to 0 if it acted on a cell that isn't raised.
    grid->GetNode()->localPosition.z = 0.25f;
    grid->FinishPreShowClearLine();
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, 0.25f) << "an unraised cell is left alone";
}

TEST_F(WoodGridTest, PutDownAndRevivalPreClearPlayTheirStates) {
    WoodGrid* grid = OnBoard();
    grid->PlayPutDown();
    EXPECT_TRUE(grid->aniWood->IsPlaying(WoodGrid::STATE_PUT_DOWN));
    // Starts while the landing clip is still playing on the same animator and takes over from it.
    grid->PlayClearPreByRevive();
    EXPECT_TRUE(grid->aniWood->IsPlaying(WoodGrid::STATE_CLEAR_PRE_REVIVE));
    // Half of the 0.5 s rise. The target depth is negative, so a value between it and 0 shows a
    // gradual move, not a jump at either end.
    Frames(15);
    const float half = grid->GetNode()->localPosition.z;
    EXPECT_LT(half, 0.0f);
    EXPECT_GT(half, WoodGrid::PRE_SHOW_Z);
    Frames(15);
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, WoodGrid::PRE_SHOW_Z) << "over 0.5 s";
    EXPECT_FLOAT_EQ(grid->PictureScale(), WoodGrid::RAISED_LOOK_SCALE);
    grid->OnDie();
    EXPECT_FLOAT_EQ(grid->PictureScale(), 1.0f) << "a pooled cell looks flat again";
}

TEST_F(WoodGridTest, CellFromThePoolAfterAFallStandsUprightWithoutIceOrGrey) {
    GridPool* own = nullptr;
    {
        // A pool of its own with no idle cells, so the same cell comes back.
        pool->GetNode()->Destroy();
        // The old pool has to be gone before the new one is made, because a second pool destroys
        // itself while the first is registered.
        Frames(1);
        ASSERT_EQ(GridPool::Instance(app), nullptr);
        own = MakePool(0);
        pool = own;
    }
    WoodGrid* grid = own->Get();
    ASSERT_NE(grid, nullptr) << "an empty pool makes a new cell";
    EXPECT_TRUE(grid->GetNode()->ActiveInHierarchy());
    grid->GetNode()->SetParent(board);
    grid->GetNode()->localPosition = {1, 2, 0};
    grid->SetGray(true);
    grid->SetIceState(2);
    grid->SetIceState(0);  // melted by an earlier clear, so it falls now
    // Raised and lit on purpose, so the cell goes into its fall with grey, ice history and
    // lighting all still to be undone.
    grid->PreShowClearLine();
    grid->Die(1);
    // Index 1 is odd, so the fall starts at 0.1 s, and at 0.5 s the model is in mid-tumble.
    // Another 0.6 s makes 1.1 s, just past the return at 1.05 s.
    RunUntil(Now() + 0.5);
    ASSERT_NE(grid->model->localEulerAngles, WoodGrid::MODEL_REST_ROTATION) << "it tumbled";
    RunUntil(Now() + 0.6);
    ASSERT_TRUE(Idle(grid));

    WoodGrid* again = own->Get();
    // The pool held no other cell, so getting the same pointer proves that the checks below look
    // at a reused cell and not a new one.
    ASSERT_EQ(again, grid);
    EXPECT_EQ(again->model->localPosition, WoodGrid::MODEL_REST_POSITION);
    EXPECT_EQ(again->model->localEulerAngles, WoodGrid::MODEL_REST_ROTATION);
    EXPECT_EQ(again->model->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(again->GetNode()->localPosition, (Vec3{}));
    EXPECT_EQ(again->GetIceState(), 0);
    EXPECT_FALSE(again->imgIceAll->ActiveSelf());
    EXPECT_FALSE(again->IsGray());
    EXPECT_FALSE(again->mesh->grey);
    EXPECT_FALSE(again->IsLit()) << "it fell while lit";
    EXPECT_NE(again->mesh->sprite, again->litSprite);
    EXPECT_FALSE(again->IsPreShow());
    EXPECT_TRUE(again->Body()->isKinematic);
    // Speed left over from the fall would carry into the next one as soon as the body is released
    // again.
    EXPECT_EQ(again->Body()->velocity, (Vec3{}));
    EXPECT_TRUE(ShadesShown(again));
    EXPECT_FLOAT_EQ(again->imgIceAll->alpha, 0.0f) << "overlays wait for the arrival clip";
}

TEST_F(WoodGridTest, CellResetEarlyComesBackToThePoolOnce) {
    // A board reset in the middle of a fall, and an ice cell reset before its
    // ice showed: neither timer may touch the cell once it is idle.
    WoodGrid* falling = OnBoard();
    WoodGrid* seeded = OnBoard();
    seeded->SetIceStateDelay(2, 1.8f);
    // Counted after both cells are out, so their return must add exactly 2.
    const std::size_t idle = pool->IdleCount();
    falling->Die(0);
    // One frame in, both of Die's timers are still pending: the fall is due at 0.05 s and the
    // return at 1.05 s.
    Frames(1);
    falling->OnDie();
    seeded->OnDie();
    EXPECT_EQ(pool->IdleCount(), idle + 2);
    // Runs past each of the pending times, the last being the 1.8 s ice. A timer that survived
    // OnDie would drop the cell, list it twice or ice it while idle.
    RunUntil(Now() + 2.0);
    EXPECT_EQ(pool->IdleCount(), idle + 2);
    EXPECT_FALSE(Falling(falling));
    EXPECT_EQ(seeded->GetIceState(), 0);
    // Putting back a cell that is already idle must change nothing; listed twice, it could be
    // handed to two owners.
    pool->Put(falling);
    EXPECT_EQ(pool->IdleCount(), idle + 2) << "a cell is listed once";
}

TEST_F(WoodGridTest, SecondPoolDestroysItselfAndADestroyedPoolUnregisters) {
    // The newcomer gives way, so the count stays at 40 and not 5 or 45.
    MakePool(5);
    Frames(1);
    EXPECT_EQ(GridPool::Instance(app), pool);
    EXPECT_EQ(pool->IdleCount(), 40u);
    std::size_t pools = 0;
    for (std::size_t i = 0; i < app.SceneRoot().ChildCount(); ++i)
        pools += app.SceneRoot().Child(i)->Name() == "GridPool";
    EXPECT_EQ(pools, 1u);

    // Empties the pool but keeps it registered, so OnBoard below still works: Get makes a new cell
    // when none is idle.
    pool->Clear();
    Frames(1);
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_EQ(pool->GetNode()->ChildCount(), 0u) << "Clear destroys the idle cells";

    WoodGrid* orphan = OnBoard();
    pool->GetNode()->Destroy();
    Frames(1);
    EXPECT_EQ(GridPool::Instance(app), nullptr);
    orphan->OnDie();  // no pool to go back to: the cell goes away instead
    Frames(1);
    EXPECT_EQ(board->ChildCount(), 0u);
}

TEST_F(WoodGridTest, MissingTemplateGivesNoCellAndNamesThePath) {
    // Removes the fixture's pool first, since the broken one would otherwise destroy itself as a
    // second pool.
    pool->GetNode()->Destroy();
    Frames(1);
    engine::Node* node = app.SceneRoot().AddChild("BrokenPool");
    // Kept inactive while its fields are set, so that the pool wakes up with the bad path and the
    // size of 3 instead of its defaults.
    node->SetActive(false);
    auto* broken = node->AddComponent<GridPool>();
    broken->gridTemplate = "Prefabs/NoSuchCell";
    broken->initSize = 3;
    // Capture starts before activation so that a message logged while the pool fills is caught as
    // well as one from Get.
    app.Extension<engine::Log>().Capture();
    node->SetActive(true);
    EXPECT_EQ(broken->Get(), nullptr);
    const std::string said = app.Extension<engine::Log>().Captured();
    EXPECT_NE(said.find("Prefabs/NoSuchCell"), std::string::npos) << said;
    EXPECT_EQ(broken->IdleCount(), 0u);
}

// Counts the direct children whose own flag is on. The parent's state plays no part, so callers
// check separately that the burst itself is active.
int ShownChildren(const Node* node) {
    int shown = 0;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) shown += node->Child(i)->ActiveSelf();
    return shown;
}

TEST_F(WoodGridTest, BreakThrowsAChipOffFullIceAndShattersTheLastOfIt) {
    struct Case {
        int ice;
        int shards;  // pieces of the splinter burst that fly
    };
    // Reads the full number of pieces from a spare cell, which keeps the test independent of how
    // many the template has.
    const int allShards = static_cast<int>(OnBoard()->goIce1->ChildCount());
    // With no more pieces than a chip uses, the two cases would expect the same number and
    // couldn't tell a chip from a shatter.
    ASSERT_GT(allShards, WoodGrid::CHIP_SHARDS);
    for (const Case c : {Case{2, WoodGrid::CHIP_SHARDS}, Case{1, allShards}}) {
        SCOPED_TRACE(c.ice);
        WoodGrid* grid = OnBoard();
        // Added after the cell under test, so it starts later in sibling order and would be drawn
        // on top. The break has to move the icy cell behind it in the list, which puts the burst
        // in front.
        WoodGrid* neighbour = OnBoard();
        grid->SetIceState(c.ice);
        Frames(30);
        grid->BreakIce();
        ASSERT_NE(grid->Shards(), nullptr);
        ASSERT_NE(grid->Frost(), nullptr);
        EXPECT_EQ(ShownChildren(grid->goIce1), c.shards);
        // The second effect uses all of its children in both cases; just the splinters depend on
        // how much ice is left.
        EXPECT_EQ(ShownChildren(grid->goIce2), static_cast<int>(grid->goIce2->ChildCount()));
        EXPECT_GT(grid->GetNode()->SiblingIndex(), neighbour->GetNode()->SiblingIndex())
            << "the burst draws over the cells around it";
        // The effects draw with the cells' camera, not wherever layer 0 is.
        for (const Node* effect : {grid->goIce1, grid->goIce2}) {
            for (std::size_t i = 0; i < effect->ChildCount(); ++i) {
                EXPECT_EQ(effect->Child(i)->layer, WoodGrid::GRID_LAYER)
                    << effect->Child(i)->Path();
            }
        }

        const Node* shard = grid->goIce1->Child(0);
        // A copy, so it keeps the start position while the shard moves on.
        const Vec3 rest = shard->localPosition;
        EXPECT_FLOAT_EQ(shard->alpha, 1.0f);
        Frames(12);
        const Vec3 flown = shard->localPosition;
        // Compares the new position, projected on the starting direction, with the start itself.
        // From (0.1, 0.1) to (0.2, 0.15) gives 0.035 against 0.02, so the piece moved away from
        // the centre.
        EXPECT_GT(flown.x * rest.x + flown.y * rest.y, rest.x * rest.x + rest.y * rest.y)
            << "pieces fly outward";
        // The right side is the height of a straight outward line at the piece's new x. In the
        // same example the line is at 0.2 and the piece at 0.15, so it has dropped. The division
        // needs a first shard whose start x isn't 0.
        EXPECT_LT(flown.y, rest.y + (flown.x - rest.x) * rest.y / rest.x + 1e-4f)
            << "and drop as they go";
        EXPECT_NE(shard->localEulerAngles.z, 0.0f);
        // Rounded, not cut off, because the quotient of two floating-point times can land just
        // below a whole number and lose a frame.
        const int burstFrames =
            static_cast<int>(std::lround(IceBreakEffect::SHARDS.duration / boardtest::STEP));
        // 12 frames have already run and one is held back, so this stops on the last frame on
        // which the burst is still visible.
        Frames(burstFrames - 12 - 1);
        EXPECT_TRUE(grid->goIce1->ActiveSelf());
        EXPECT_LT(shard->alpha, 0.1f) << "faded by the end";
        Frames(1);
        EXPECT_FALSE(grid->goIce1->ActiveSelf()) << "the burst puts itself away";
        EXPECT_FALSE(grid->goIce2->ActiveSelf()) << "the puff is shorter still";
    }
}

TEST_F(WoodGridTest, SecondBreakDuringABurstStartsItAgain) {
    WoodGrid* grid = OnBoard();
    grid->SetIceState(2);
    Frames(30);
    grid->BreakIce();
    // 20 frames are about 0.33 s: far enough in for a restart to show, with the first burst still
    // running.
    Frames(20);
    ASSERT_GT(grid->Shards()->Elapsed(), 0.3f);
    // The first break took the ice from 2 to 1 and showed a chip; this one takes it to 0, so the
    // hidden pieces must come on and the faded ones be opaque again. No frame runs before the
    // checks, so the restart has to happen inside the call.
    grid->BreakIce();
    EXPECT_FLOAT_EQ(grid->Shards()->Elapsed(), 0.0f);
    EXPECT_EQ(ShownChildren(grid->goIce1), static_cast<int>(grid->goIce1->ChildCount()))
        << "the second break took the last ice";
    const Node* shard = grid->goIce1->Child(0);
    EXPECT_FLOAT_EQ(shard->alpha, 1.0f);
}

TEST_F(WoodGridTest, IcePopsInPastFullSizeWithAFlashOfFrost) {
    WoodGrid* grid = OnBoard();
    grid->SetIceState(2);
    Node* frost = grid->aniIce->GetNode()->Find("Frost");
    ASSERT_NE(frost, nullptr);
    EXPECT_TRUE(frost->ActiveSelf());
    // Read before any frame has run: the clip's first pose is applied at once, so the ice never
    // flashes up at full size.
    EXPECT_LT(grid->imgIceAll->localScale.x, 0.5f) << "starts small";
    float largest = 0.0f;
    // 27 frames are 0.45 s, the length of the arrival. The scale is sampled each frame because the
    // overshoot lies somewhere inside the clip and is gone at its end.
    for (int i = 0; i < 27; ++i) {
        Frames(1);
        largest = std::max(largest, grid->imgIceAll->localScale.x);
    }
    EXPECT_GT(largest, 1.05f) << "overshoots";
    EXPECT_FLOAT_EQ(grid->imgIceAll->localScale.x, 1.0f) << "settled by 0.45 s";
    EXPECT_FLOAT_EQ(grid->imgIceAll->alpha, 1.0f);
    EXPECT_FALSE(frost->ActiveSelf());
}

TEST_F(WoodGridTest, BreakDuringTheArrivalLeavesTheHalfIceWhole) {
    WoodGrid* grid = OnBoard();
    grid->SetIceState(2);
    // Two frames in, the overlays are still small and partly faded, the pose that must not carry
    // over to the half ice.
    Frames(2);
    grid->BreakIce();
    EXPECT_TRUE(grid->imgIceHalf->ActiveSelf());
    EXPECT_FLOAT_EQ(grid->imgIceHalf->alpha, 1.0f);
    EXPECT_FLOAT_EQ(grid->imgIceHalf->localScale.x, 1.0f);
    EXPECT_FALSE(grid->aniIce->GetNode()->Find("Frost")->ActiveSelf());
    // Longer than the arrival itself, so a clip still running in the background would have
    // overwritten the half ice by now.
    Frames(30);
    EXPECT_FLOAT_EQ(grid->imgIceHalf->alpha, 1.0f) << "a disabled arrival holds no half pose";
}

TEST_F(WoodGridTest, PutDownLandsLargeSquashesAndSettlesWithoutHoldingTheFall) {
    WoodGrid* grid = OnBoard();
    grid->PlayPutDown();
    Node* cell = grid->GetNode();
    EXPECT_GT(cell->localScale.x, 1.0f) << "arrives from above";
    // Starts above the scales expected here, so the first sample replaces it.
    float lowestY = 2.0f;
    bool squashed = false;
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        lowestY = std::min(lowestY, cell->localScale.y);
        // Height must be clearly less than width in the same frame. Shrinking evenly on both axes
        // doesn't count as a squash.
        squashed = squashed || cell->localScale.y < cell->localScale.x - 0.03f;
    }
    EXPECT_LT(lowestY, 0.95f) << "pressed onto the board";
    EXPECT_TRUE(squashed);
    EXPECT_EQ(cell->localScale, (Vec3{1, 1, 1})) << "still by 0.3 s";
    EXPECT_FALSE(grid->aniWood->IsPlaying());

    // Placed and cleared at once: the fall starts while the landing plays.
    WoodGrid* cleared = OnBoard();
    cleared->PlayPutDown();
    cleared->Die(0);
    // The fall starts after 3 frames, inside the 0.3 s landing, so both run together. The landing
    // scales the cell's root and physics moves the model below it, which is why neither blocks the
    // other.
    Frames(10);
    EXPECT_TRUE(Falling(cleared));
    EXPECT_GT((cleared->model->localPosition - WoodGrid::MODEL_REST_POSITION).Length(), 0.01f)
        << "the landing clip leaves the model to physics";
}

TEST_F(WoodGridTest, RevivalWarningThrobsAndDimsThenEndsAtRest) {
    WoodGrid* grid = OnBoard();
    grid->PlayClearPreByRevive();
    Node* cell = grid->GetNode();
    int beats = 0;
    bool dimmed = false;
    float before = cell->localScale.x;
    bool rising = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float now = cell->localScale.x;
        // A beat is counted on the first frame that shrinks right after one that grew: 1.0, 1.1,
        // 1.05 counts once, at 1.05. Two equal samples at the top would clear rising and the beat
        // would be missed.
        if (rising && now < before) ++beats;
        rising = now > before;
        before = now;
        dimmed = dimmed || cell->alpha < 0.8f;
    }
    EXPECT_EQ(beats, 3);
    EXPECT_TRUE(dimmed);
    EXPECT_FLOAT_EQ(cell->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(cell->alpha, 1.0f);
}

TEST_F(WoodGridTest, CellReturnedInTheMiddleOfItsClipsComesBackAtRest) {
    WoodGrid* grid = OnBoard();
    grid->SetIceState(2);
    grid->PlayClearPreByRevive();
    // Four frames leave both clips unfinished; the two assertions confirm it, as a cell already at
    // rest would make the checks after the return meaningless.
    Frames(4);
    ASSERT_LT(grid->GetNode()->alpha, 1.0f);
    ASSERT_TRUE(grid->aniIce->GetNode()->Find("Frost")->ActiveSelf());
    grid->OnDie();
    WoodGrid* again = pool->Get();
    // The pool hands out the first idle cell; find ours among them if another came first.
    while (again != grid) again = pool->Get();
    EXPECT_FLOAT_EQ(again->GetNode()->alpha, 1.0f);
    EXPECT_EQ(again->GetNode()->localScale, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(again->imgIceAll->localScale.x, 1.0f);
    EXPECT_FALSE(again->aniIce->GetNode()->Find("Frost")->ActiveSelf());
    // Covers the 0.5 s warning and the 0.45 s arrival, so a clip that was merely paused in the
    // pool would show itself here.
    Frames(30);
    EXPECT_FLOAT_EQ(again->GetNode()->alpha, 1.0f) << "no clip carries on";
}

}  // namespace
