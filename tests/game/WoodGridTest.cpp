#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Image.h"
#include "game/board/GridPool.h"
#include "game/board/WoodGrid.h"
#include "game/shell/SoundSink.h"
#include "tests/game/BoardSceneFixture.h"

namespace {

using boardtest::BoardScene;
using engine::Node;
using engine::Vec3;
using Tessaroo::AudioIndex;
using Tessaroo::GridPool;
using Tessaroo::SoundSink;
using Tessaroo::WoodGrid;

constexpr float NEAR = 1e-4f;

struct WoodGridTest : BoardScene {
    WoodGrid* OnBoard() {
        WoodGrid* grid = pool->Get();
        grid->GetNode()->SetParent(board);
        return grid;
    }
    bool Falling(const WoodGrid* grid) const { return !grid->Body()->isKinematic; }
    bool ShadesShown(const WoodGrid* grid) const {
        return grid->bottomShade->ActiveSelf() && grid->topShade->ActiveSelf() &&
               grid->leftShade->ActiveSelf() && grid->rightShade->ActiveSelf();
    }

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
    for (const Node* part : {grid->GetNode(), grid->model, grid->mesh->GetNode(), grid->bottomShade,
                             grid->rightShade, grid->imgIceAll, grid->imgIceHalf}) {
        EXPECT_EQ(part->layer, WoodGrid::GRID_LAYER) << part->Path();
    }
    grid->SetLayer(9);
    EXPECT_EQ(grid->model->layer, 9);
    EXPECT_EQ(grid->imgIceHalf->layer, 9);
    EXPECT_FALSE(grid->IsStar());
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
    for (const Case c : {Case{0, 3}, Case{3, 6}, Case{4, 3}, Case{7, 6}}) {
        SCOPED_TRACE(c.clearIndex);
        WoodGrid* grid = OnBoard();
        const double start = Now();
        grid->Die(c.clearIndex);
        Frames(c.fallFrame - 1);
        EXPECT_FALSE(Falling(grid));
        EXPECT_TRUE(ShadesShown(grid));
        Frames(1);
        EXPECT_TRUE(Falling(grid)) << "falls at " << Now() - start;
        EXPECT_FALSE(grid->bottomShade->ActiveSelf());
        EXPECT_FALSE(grid->leftShade->ActiveSelf());
        EXPECT_EQ(grid->GetIceState(), -1) << "a plain cell's fall takes it below no ice";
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
    EXPECT_LE(velocity.y, 650 * boardtest::STEP);
    EXPECT_LE(velocity.z, -251 * boardtest::STEP + 1e-3);
    EXPECT_GE(velocity.z, -300 * boardtest::STEP - 1e-3);
    EXPECT_GT(spin.Length(), 0.0f) << "pushed off centre, the cell tumbles";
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
        app.Extension<SoundSink>().Reset();
        WoodGrid* grid = OnBoard();
        grid->SetIceState(c.ice);
        const double start = Now();
        grid->Die(2);
        Frames(14);
        EXPECT_EQ(grid->GetIceState(), c.ice);
        EXPECT_EQ(app.Extension<SoundSink>().Count(AudioIndex::Ice_Broken), 0);
        Frames(1);
        EXPECT_NEAR(Now() - start, WoodGrid::ICE_BREAK_DELAY, 1e-6);
        EXPECT_EQ(grid->GetIceState(), c.after);
        EXPECT_EQ(grid->imgIceAll->ActiveSelf(), c.after == 2);
        EXPECT_EQ(grid->imgIceHalf->ActiveSelf(), c.after == 1);
        EXPECT_EQ(app.Extension<SoundSink>().Count(AudioIndex::Ice_Broken), 1);
        EXPECT_TRUE(grid->goIce1->ActiveSelf());
        EXPECT_TRUE(grid->goIce2->ActiveSelf());
        EXPECT_FALSE(grid->aniIce->Enabled());
        RunUntil(start + 2.0);
        EXPECT_FALSE(Idle(grid)) << "ice keeps the cell on the board";
        EXPECT_FALSE(Falling(grid));
    }
}

TEST_F(WoodGridTest, IceArrivalPlaysOnlyWhenIceAppearsOnACellWithoutIt) {
    WoodGrid* grid = OnBoard();
    grid->SetIceStateDelay(2, 1.8f);
    RunUntil(1.8 - boardtest::STEP);
    EXPECT_EQ(grid->GetIceState(), 0);
    Frames(1);
    EXPECT_EQ(grid->GetIceState(), 2);
    EXPECT_TRUE(grid->imgIceAll->ActiveSelf());
    EXPECT_TRUE(grid->aniIce->IsPlaying(WoodGrid::STATE_ICE_MAKER));
    Frames(30);
    EXPECT_NEAR(grid->imgIceAll->alpha, 1.0f, NEAR) << "the arrival fades the overlay in";
    EXPECT_FALSE(grid->aniIce->IsPlaying());
    grid->SetIceState(1);
    EXPECT_FALSE(grid->aniIce->IsPlaying()) << "weakening is no arrival";
    EXPECT_TRUE(grid->imgIceHalf->ActiveSelf());
    EXPECT_FALSE(grid->imgIceAll->ActiveSelf());
}

TEST_F(WoodGridTest, RaisingTwiceAndLoweringOnceLeavesTheCellLowered) {
    WoodGrid* grid = OnBoard();
    grid->PreShowClearLine();
    grid->PreShowClearLine();
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, WoodGrid::PRE_SHOW_Z);
    EXPECT_FLOAT_EQ(grid->PictureScale(), WoodGrid::RAISED_LOOK_SCALE) << "a raise must show";
    grid->FinishPreShowClearLine();
    EXPECT_FALSE(grid->IsPreShow());
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(grid->PictureScale(), 1.0f);

    grid->GetNode()->localPosition.z = 0.25f;
    grid->FinishPreShowClearLine();
    EXPECT_FLOAT_EQ(grid->GetNode()->localPosition.z, 0.25f) << "an unraised cell is left alone";
}

TEST_F(WoodGridTest, PutDownAndRevivalPreClearPlayTheirStates) {
    WoodGrid* grid = OnBoard();
    grid->PlayPutDown();
    EXPECT_TRUE(grid->aniWood->IsPlaying(WoodGrid::STATE_PUT_DOWN));
    grid->PlayClearPreByRevive();
    EXPECT_TRUE(grid->aniWood->IsPlaying(WoodGrid::STATE_CLEAR_PRE_REVIVE));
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
    grid->PreShowClearLine();
    grid->Die(1);
    RunUntil(Now() + 0.5);
    ASSERT_NE(grid->model->localEulerAngles, WoodGrid::MODEL_REST_ROTATION) << "it tumbled";
    RunUntil(Now() + 0.6);
    ASSERT_TRUE(Idle(grid));

    WoodGrid* again = own->Get();
    ASSERT_EQ(again, grid);
    EXPECT_EQ(again->model->localPosition, WoodGrid::MODEL_REST_POSITION);
    EXPECT_EQ(again->model->localEulerAngles, WoodGrid::MODEL_REST_ROTATION);
    EXPECT_EQ(again->model->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(again->GetNode()->localPosition, (Vec3{}));
    EXPECT_EQ(again->GetIceState(), 0);
    EXPECT_FALSE(again->imgIceAll->ActiveSelf());
    EXPECT_FALSE(again->IsGray());
    EXPECT_FALSE(again->mesh->grey);
    EXPECT_FALSE(again->IsPreShow());
    EXPECT_TRUE(again->Body()->isKinematic);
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
    const std::size_t idle = pool->IdleCount();
    falling->Die(0);
    Frames(1);
    falling->OnDie();
    seeded->OnDie();
    EXPECT_EQ(pool->IdleCount(), idle + 2);
    RunUntil(Now() + 2.0);
    EXPECT_EQ(pool->IdleCount(), idle + 2);
    EXPECT_FALSE(Falling(falling));
    EXPECT_EQ(seeded->GetIceState(), 0);
    pool->Put(falling);
    EXPECT_EQ(pool->IdleCount(), idle + 2) << "a cell is listed once";
}

TEST_F(WoodGridTest, SecondPoolDestroysItselfAndADestroyedPoolUnregisters) {
    MakePool(5);
    Frames(1);
    EXPECT_EQ(GridPool::Instance(app), pool);
    EXPECT_EQ(pool->IdleCount(), 40u);
    std::size_t pools = 0;
    for (std::size_t i = 0; i < app.SceneRoot().ChildCount(); ++i)
        pools += app.SceneRoot().Child(i)->Name() == "GridPool";
    EXPECT_EQ(pools, 1u);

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
    pool->GetNode()->Destroy();
    Frames(1);
    engine::Node* node = app.SceneRoot().AddChild("BrokenPool");
    node->SetActive(false);
    auto* broken = node->AddComponent<GridPool>();
    broken->gridTemplate = "Prefabs/NoSuchCell";
    broken->initSize = 3;
    testing::internal::CaptureStderr();
    node->SetActive(true);
    EXPECT_EQ(broken->Get(), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Prefabs/NoSuchCell"), std::string::npos) << said;
    EXPECT_EQ(broken->IdleCount(), 0u);
}

}  // namespace
