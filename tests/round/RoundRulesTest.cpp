// The round's rules in the shipped Game scene: what the evaluation after a
// drop decides, the end of a round, the rotate power-up and the hold box.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Image.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/GridPool.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/RoundLinks.h"
#include "game/services/AnalyticsServices.h"
#include "game/services/JsonlAnalytics.h"
#include "game/services/RemoteConfigCtr.h"
#include "game/services/SimulatedDependencyCheck.h"
#include "game/shell/UIManager.h"
#include "game/util/SoundSink.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::BigPiece;
using roundtest::FillAllBut;
using roundtest::FlatPair;
using roundtest::GameScene;
using roundtest::SceneOptions;
using roundtest::SetPieces;
using roundtest::SingleCell;
using roundtest::STEP;
using Tessaroo::Coord;

constexpr const char* BANNER = "Canvas/centerNode/goNoSpaceLeft";
constexpr const char* SETTINGS = "Canvas/centerNode/Top/btnSettings";
constexpr const char* GOLD = "Canvas/centerNode/Top/txtGold";
// Holders 0 to 2 are the tray and holder 3 is the hold box; SetPieces takes its four types in the
// same order.
constexpr int BOX = 3;

// A scene whose first deal has landed, past the grow-in.
GameScene& Ready(GameScene& scene) {
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    return scene;
}

// Reads the button's own interactable flag, which is separate from whether its node is visible.
bool SettingsEnabled(const GameScene& scene) {
    return scene.Node(SETTINGS)->GetComponent<engine::Button>()->interactable;
}

// One row of the table: the state before the drop, then what the evaluation must decide. The name
// also becomes the test's suffix, so it has to be unique and free of spaces and punctuation.
struct EvaluationCase {
    const char* name;
    bool lockedBox;
    // Holder contents by role: 'f' a piece that fits, 's' a stuck piece, '-' empty.
    const char* holders;
    // The expected outcome: whether the round ends, whether a new tray is dealt, and whether the
    // guide points at the hold box.
    bool over;
    bool dealt;
    bool boxTip;
};

class AfterDropTest : public ::testing::TestWithParam<EvaluationCase> {};

// The board keeps one free cell: a single cell fits, a big piece does not.
TEST_P(AfterDropTest, DecidesDealEndOrTip) {
    const EvaluationCase& c = GetParam();
    GameScene scene(SceneOptions{450, 800, [&](engine::App& app) {
                                     // A locked box is stored as 0 and an open one as 1. The value
                                     // goes in through the scene's options, so it does not have to
                                     // be changed in a round already under way.
                                     app.Store().SetInt("OpenTempBox", c.lockedBox ? 0 : 1);
                                 }});
    Ready(scene);
    const int fits = SingleCell(scene);
    const int stuck = BigPiece(scene);
    // A negative type means an empty holder in SetPieces, so a shape that was not found would
    // quietly turn the case into a different one.
    ASSERT_GE(fits, 0);
    ASSERT_GE(stuck, 0);
    FillAllBut(scene, {{0, 0}});
    std::vector<int> types;
    for (const char* h = c.holders; *h; ++h)
        types.push_back(*h == 'f' ? fits : *h == 's' ? stuck : -1);
    // Exactly the first four types are used, so each row's holder string needs four characters,
    // with '-' written out for an empty holder.
    SetPieces(scene, {types[0], types[1], types[2], types[3]});

    // The drop is only reported, no piece is moved: the evaluation sees the board and the holders
    // just as they were set above.
    scene.round->OnDropSuc(1.0f);
    EXPECT_EQ(scene.round->IsGameOver(), c.over);
    // The tray is full after a deal, or when the row itself filled all three slots. No present row
    // does the latter; the second half keeps the check right for one such as "sssf".
    EXPECT_EQ(scene.TrayFilled(), c.dealt || (types[0] >= 0 && types[1] >= 0 && types[2] >= 0));
    if (c.dealt) {
        EXPECT_FALSE(scene.Block(0)->IsEmpty());
        EXPECT_EQ(scene.Block(BOX)->BlockType(), types[3]) << "a deal never touches the hold box";
    }
    EXPECT_EQ(scene.round->GuideStep() == 103, c.boxTip);
    // Only pieces the row placed are checked. In "---s" the three dealt pieces are skipped and
    // just the box piece must be gray; in "ss-f" holders 0 and 1 are gray and 3 is not.
    for (int i = 0; i < 4; ++i) {
        if (types[static_cast<std::size_t>(i)] < 0) continue;
        EXPECT_EQ(scene.Block(i)->IsGray(), types[static_cast<std::size_t>(i)] == stuck) << i;
    }
    // The end comes 0.5 s later, with the banner; the settings button is off meanwhile.
    scene.RunFor(Tessaroo::GameScene::GAME_OVER_DELAY - STEP);
    EXPECT_FALSE(scene.Node(BANNER)->ActiveInHierarchy());
    if (c.over) {
        EXPECT_FALSE(SettingsEnabled(scene));
    }
    scene.RunFor(2 * STEP);
    EXPECT_EQ(scene.Node(BANNER)->ActiveInHierarchy(), c.over);
    EXPECT_EQ(scene.round->checkGameOver(), c.over) << "touches are refused once it is over";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterDropTest,
    ::testing::Values(
        // The last tray piece went while the box holds a stuck piece: a new set, no end.
        EvaluationCase{"StuckBoxPieceGetsANewSet", false, "---s", false, true, false},
        // One stuck tray piece and a free box: go on, point at the box.
        EvaluationCase{"SingleStuckPieceGetsTheBoxTip", false, "s---", false, false, true},
        EvaluationCase{"SingleStuckPieceWithLockedBoxEnds", true, "s---", true, false, false},
        // Two stuck pieces end it though the box is open.
        EvaluationCase{"TwoStuckPiecesEnd", false, "s--s", true, false, false},
        EvaluationCase{"AnyFittingPieceKeepsItGoing", true, "ss-f", false, false, false},
        EvaluationCase{"AllFitNoTip", false, "ff--", false, false, false}),
    [](const ::testing::TestParamInfo<EvaluationCase>& info) { return info.param.name; });

// The tip is for a piece that is stuck as it lies but would fit when turned, so the round must go
// on although nothing fits at present.
TEST(RoundRulesTest, RotateTipPlaysOncePerRound) {
    GameScene scene;
    Ready(scene);
    const int flat = FlatPair(scene);
    ASSERT_GE(flat, 0);
    // Only a vertical pair of cells is free: the flat pair fits after a turn.
    FillAllBut(scene, {{0, 0}, {1, 0}});
    SetPieces(scene, {flat, -1, -1, -1});
    engine::Animator* rotate = scene.round->aniRotate;
    scene.round->OnDropSuc(1.0f);
    EXPECT_FALSE(scene.round->IsGameOver());
    EXPECT_TRUE(scene.round->HasShowRotateTipThisRound());
    EXPECT_TRUE(rotate->IsPlaying("Rotator_Tips"));
    // Long enough for the first play to finish; otherwise an animation still running would look
    // like a second tip after the next drop.
    scene.RunFor(3.0);
    scene.round->OnDropSuc(1.0f);
    EXPECT_FALSE(rotate->IsPlaying("Rotator_Tips")) << "once per round";
}

// With one free cell, all three dealt pieces must be single cells to pass CanPlace. The counter
// set to 2 covers two deals, and this deal uses one of them, which leaves 1.
TEST(RoundRulesTest, ADealAfterARevivalDrawsOnlyBasicTypesThatFit) {
    GameScene scene;
    Ready(scene);
    FillAllBut(scene, {{0, 0}});
    SetPieces(scene, {-1, -1, -1, -1});
    scene.round->SetNoGreyNum(2);
    scene.round->CreateNextBlocks(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(scene.Block(i)->BlockType(), Tessaroo::GameScene::REVIVE_TYPE_COUNT);
        EXPECT_TRUE(scene.round->blockBoard->CanPlace(*scene.Block(i))) << i;
    }
    EXPECT_EQ(scene.round->NoGreyNum(), 1);
}

// The round resumes at 490 with a best of 500, so adding 20 gives 510 and passes it. The later 40
// raises the score again, to 550, and must stay silent.
TEST(RoundRulesTest, PassingTheBestCelebratesOnceARound) {
    GameScene scene(SceneOptions{450, 800, [](engine::App& app) {
                                     app.Store().SetInt("ClassicBestScore", 500);
                                     app.Store().SetInt("ClassicCurScore", 490);
                                 }});
    Ready(scene);
    auto& sounds = scene.app.Extension<Tessaroo::SoundSink>();
    engine::Node* banner = scene.round->newRecordAni->GetNode();
    scene.round->UpdateScore(20);
    // The celebration starts 0.5 s after the score. The count is read one step before that and one
    // step after, so both an early and a late start fail.
    scene.RunFor(0.5 - STEP);
    EXPECT_EQ(sounds.Count(Tessaroo::AudioIndex::NewRecord), 0);
    scene.RunFor(2 * STEP);
    EXPECT_EQ(sounds.Count(Tessaroo::AudioIndex::NewRecord), 1);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_TRUE(scene.Node("Canvas/centerNode/Top/goCrown")->ActiveSelf());
    // The banner has already been up for up to a step, so one full animation time is enough to see
    // it gone.
    scene.RunFor(Tessaroo::GameScene::NEW_ANI_TIME);
    EXPECT_FALSE(banner->ActiveInHierarchy());
    scene.round->UpdateScore(40);
    scene.RunFor(1.5);
    EXPECT_EQ(sounds.Count(Tessaroo::AudioIndex::NewRecord), 1) << "once a round";
}

// The limits are tried on both sides where the count changes: 799 still gives 19 types and 800
// gives 21, 999 gives 21 and 1000 gives 23. From 2200 on it is 34, and 9000 shows no further
// growth.
TEST(RoundRulesTest, TypeCountWidensWithTheScore) {
    struct Case {
        int score, types;
    };
    for (const Case c : {Case{0, 19}, Case{799, 19}, Case{800, 21}, Case{999, 21}, Case{1000, 23},
                         Case{2000, 33}, Case{2199, 33}, Case{2200, 34}, Case{9000, 34}}) {
        // A new scene for each row, because the score is taken from the store the scene is set up
        // with and not changed during play.
        GameScene scene(SceneOptions{
            450, 800, [&](engine::App& app) { app.Store().SetInt("ClassicCurScore", c.score); }});
        EXPECT_EQ(scene.round->GetMaxBlockType(), c.types) << c.score;
    }
}

// Rotate power-up.

struct RotateScene {
    // The shop callback set here keeps a pointer to this object, so a RotateScene has to stay
    // where it was built: a copy or a move would leave the callback writing to the old one.
    explicit RotateScene(int stock, int gold)
        : scene(SceneOptions{450, 800, [=](engine::App& app) {
                                 app.Store().SetInt("ProRotate", stock);
                                 app.Store().SetInt("Gold", gold);
                             }}) {
        Ready(scene);
        // Stands in for the shop: it opens nothing and only records the argument, so a shopFrom
        // still at 0 means the shop was not asked for.
        scene.app.Extension<Tessaroo::RoundLinks>().showShopView = [this](int from) {
            shopFrom = from;
        };
    }
    Tessaroo::UserData& Data() { return scene.app.Extension<Tessaroo::UserData>(); }
    bool Rotating() { return scene.app.Extension<Tessaroo::WoodConfig>().isShowRotating; }
    // A turn of holder i, as a tap in rotate mode makes it.
    void Turn(int i) {
        scene.Block(i)->rotatingBlock();
        // Runs past the turning animation, so that the holder's type can be read, or a drop
        // reported, with the turn finished.
        scene.RunFor(Tessaroo::WoodBlock::ROTATE_TIME + 2 * STEP);
    }

    GameScene scene;
    int shopFrom = 0;
};

TEST(RoundRulesTest, RotateWithoutStockOrCoinsOpensTheShop) {
    // 99 coins are one short of the price of 100, and there is no power-up to use instead, so the
    // mode must not even open.
    RotateScene r(0, 99);
    r.scene.round->OnRotateClick();
    EXPECT_EQ(r.shopFrom, 2);
    EXPECT_FALSE(r.Rotating());
}

// The same empty pockets as in the test before, but with no shop callback set: the click must then
// answer with the tip view and still leave rotate mode off.
TEST(RoundRulesTest, WithoutAShopAnUnpaidTurnSaysSo) {
    GameScene scene(SceneOptions{450, 800, [](engine::App& app) {
                                     app.Store().SetInt("ProRotate", 0);
                                     app.Store().SetInt("Gold", 99);
                                 }});
    Ready(scene);
    scene.round->OnRotateClick();
    // The view is looked up only after a few frames, which gives it time to be created and shown.
    scene.Frames(3);
    Tessaroo::BaseView* tip =
        Tessaroo::UIManager::Instance(scene.app)->GetUI(Tessaroo::UIType::TipView);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(scene.app.Extension<Tessaroo::WoodConfig>().isShowRotating);
}

TEST(RoundRulesTest, TurnsBeforeOneDropCostOnePowerUpAndKeepTheirShapes) {
    // No coins at all, so the stock alone can pay. Two turned pieces and one drop must take it
    // from 2 to 1, not to 0.
    RotateScene r(2, 0);
    const int flat = FlatPair(r.scene);
    SetPieces(r.scene, {flat, flat, 0, -1});
    r.scene.round->OnRotateClick();
    ASSERT_TRUE(r.Rotating());
    r.Turn(0);
    r.Turn(1);
    const int turned = r.scene.Block(0)->BlockType();
    // Without this the checks after the drop could pass for a piece that never turned, since its
    // type would simply still be flat.
    EXPECT_NE(turned, flat);
    r.scene.round->OnDropSuc(1.0f);  // the drop of the third, unturned piece
    EXPECT_EQ(r.Data().ProRotate(), 1);
    EXPECT_FALSE(r.Rotating());
    EXPECT_EQ(r.scene.Block(0)->BlockType(), turned);
    EXPECT_EQ(r.scene.Block(1)->BlockType(), turned);
    EXPECT_EQ(r.scene.TextOf("Canvas/centerNode/goRotatePanel/goRotateHave/Text"), "x 1");
}

// The button's face and the price plate follow the mode; the price follows
// the stock: one power-up while there are any, then the coins.
TEST(RoundRulesTest, RotateModeShowsOnTheButtonAndPricesTheTurns) {
    struct Case {
        int stock;
        const char* price;
        const char* icon;
        const char* priceAfterDrop;
    };
    // The stock of 2 reads "1 of 2" and, after one paid drop, "1 of 1". The stock of 1 is used up
    // by that drop, so the next price is in coins. With none, both prices are 100 coins.
    for (const Case c : {Case{0, "100", "Sprites/icon_money", "100"},
                         Case{2, "1 of 2", "Sprites/rotate", "1 of 1"},
                         Case{1, "1 of 1", "Sprites/rotate", "100"}}) {
        SCOPED_TRACE(c.stock);
        // 300 coins cover the turn of the row without stock and leave 200, so reopening the mode
        // shows a price again and does not lead to the shop.
        RotateScene r(c.stock, 300);
        const auto sprite = [&r](const char* path) {
            return r.scene.Node(path)->GetComponent<engine::Image>()->sprite;
        };
        const auto plateShown = [&r] {
            return r.scene.Node("Canvas/centerNode/goRotatePrice")->ActiveInHierarchy();
        };
        const char* button = "Canvas/centerNode/goRotatePanel/btnRotate";
        const char* price = "Canvas/centerNode/goRotatePrice/txtPrice";
        const char* icon = "Canvas/centerNode/goRotatePrice/Icon";
        EXPECT_EQ(sprite(button), "Sprites/btn_rotate");
        EXPECT_FALSE(plateShown());

        r.scene.round->OnRotateClick();
        ASSERT_TRUE(r.Rotating());
        EXPECT_EQ(sprite(button), "Sprites/btn_rotate_active");
        EXPECT_TRUE(plateShown());
        EXPECT_EQ(r.scene.TextOf(price), c.price);
        EXPECT_EQ(sprite(icon), c.icon);

        // Closing by the button, then a paid drop: off again, the next price shown on reopening.
        r.scene.round->OnRotateClick();
        EXPECT_EQ(sprite(button), "Sprites/btn_rotate");
        EXPECT_FALSE(plateShown());
        r.scene.round->OnRotateClick();
        // The turn is what makes the drop a paid one. It works on whatever piece the deal put in
        // holder 0, as the prices do not depend on the shape.
        r.Turn(0);
        r.scene.round->OnDropSuc(1.0f);
        EXPECT_FALSE(r.Rotating());
        EXPECT_EQ(sprite(button), "Sprites/btn_rotate");
        EXPECT_FALSE(plateShown());
        r.scene.round->OnRotateClick();
        EXPECT_EQ(r.scene.TextOf(price), c.priceAfterDrop);
    }
}

// Pressing the button again gives up the turns: the holder gets its old type back at once. The
// drop that follows finds nothing to charge, so the single power-up is still there.
TEST(RoundRulesTest, ClosingRotateModeUndoesTheTurnsForFree) {
    RotateScene r(1, 0);
    const int flat = FlatPair(r.scene);
    SetPieces(r.scene, {flat, -1, -1, -1});
    r.scene.round->OnRotateClick();
    r.Turn(0);
    r.scene.round->OnRotateClick();
    EXPECT_FALSE(r.Rotating());
    EXPECT_EQ(r.scene.Block(0)->BlockType(), flat);
    r.scene.round->OnDropSuc(1.0f);
    EXPECT_EQ(r.Data().ProRotate(), 1);
}

TEST(RoundRulesTest, ATurnWithoutStockCostsAHundredCoins) {
    RotateScene r(0, 300);
    // The analytics service up and known to work, so the event with its parameters goes out.
    testsupport::WriteText(r.scene.folder.Path() / Tessaroo::AnalyticsServices::REMOTE_CONFIG_FILE,
                           "{}");
    auto& services = Tessaroo::AnalyticsServices::Create(r.scene.app, r.scene.folder.Path());
    services.InitRemoteConfig();
    services.Check().CompleteNow();
    // The wait is limited by the real clock, not by scene time, while frames keep the app running.
    // If the service never comes up, the assert below fails after 5 s and the test does not hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!services.RemoteConfig().isAnalyticsOK() && std::chrono::steady_clock::now() < deadline)
        r.scene.Frames(1);
    ASSERT_TRUE(services.RemoteConfig().isAnalyticsOK());
    r.scene.round->OnRotateClick();
    ASSERT_TRUE(r.Rotating());
    r.Turn(0);
    r.scene.round->OnDropSuc(1.0f);
    // The stored amount drops from 300 to 200 at once; only the label needs the counting time,
    // which is why it is read after the run below.
    EXPECT_EQ(r.Data().Gold(), 200);
    EXPECT_EQ(r.Data().ProRotate(), 0);
    // The count runs down over 0.3 s, and the change rises beside it.
    EXPECT_EQ(r.scene.TextOf("Canvas/centerNode/Top/txtGoldEffect"), "-100");
    r.scene.RunFor(Tessaroo::GameScene::GOLD_COUNT_TIME + 2 * STEP);
    EXPECT_EQ(r.scene.TextOf(GOLD), "200");
    const auto lines =
        testsupport::ReadLines(r.scene.folder.Path() / Tessaroo::JsonlAnalytics::FILE_NAME);
    int costs = 0;
    // The file holds one JSON event per line. Other events may be logged too, so they are skipped,
    // and the count at the end makes sure that exactly one cost was sent.
    for (const std::string& line : lines) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["name"] != "coin_cost") continue;
        ++costs;
        // json::array keeps the outer list an array; plain braces around pairs that start with a
        // string would build an object. The comparison therefore also fixes the order of the
        // parameters, and numbers are expected as strings.
        const nlohmann::json expected =
            nlohmann::json::array({{"type", "classic_rotate"},
                                   {"classic_round", std::to_string(r.Data().RoundClassic())},
                                   {"value", "100"}});
        EXPECT_EQ(event["params"], expected);
    }
    EXPECT_EQ(costs, 1);
}

struct AreaCase {
    int width, height;
    float scale;
    int w, h;
};

// At scale 1.5 the 90 by 140 area becomes 135 by 210. The 2340 high screen gives the same as the
// 1920 one, so extra height alone must not enlarge the area.
TEST(RoundRulesTest, HoldBoxAcceptanceScalesWithTheScreen) {
    for (const AreaCase c :
         {AreaCase{720, 1280, 1.0f, 90, 140}, AreaCase{1080, 1920, 1.5f, 135, 210},
          AreaCase{1080, 2340, 1.5f, 135, 210}}) {
        GameScene scene(c.width, c.height);
        EXPECT_FLOAT_EQ(scene.round->ScreenScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(scene.round->TempBoxDistanceW(), c.w);
        EXPECT_EQ(scene.round->TempBoxDistanceH(), c.h);
    }
}

TEST(RoundRulesTest, AFullHoldBoxLightsNothingAndTheReleasedPieceGoesBack) {
    GameScene scene;
    Ready(scene);
    SetPieces(scene, {SingleCell(scene), -1, -1, SingleCell(scene)});
    Tessaroo::WoodBlock* block = scene.Block(0);
    // The holder lives in world space and the router takes screen points, so the position goes
    // through the piece's own touch camera first.
    const engine::Vec2 from =
        block->touchCamera->WorldToScreenPoint(block->GetNode()->WorldPosition());
    const engine::Vec3 box = scene.round->TempBoxPos();
    engine::Node* lit = scene.Node("Canvas/centerNode/holdBox/imgTempBoxEnable");
    engine::InputRouter& input = scene.app.Input();
    input.PointerDown(0, from);
    scene.Frames(1);
    // The finger is exactly on the box, so the distance cannot be what keeps the light off; only
    // the piece already in holder 3 can.
    input.PointerMove(0, {box.x, box.y});
    scene.Frames(1);
    EXPECT_FALSE(lit->ActiveSelf());
    input.PointerUp(0, {box.x, box.y});
    // The way back is animated, so the slot is checked only after that time has passed.
    scene.RunFor(block->actionTime + 2 * STEP);
    EXPECT_FALSE(block->IsEmpty()) << "back in its slot";
}

TEST(RoundRulesTest, ReplayCancelsThePendingEndAndDealsBehindTheDoor) {
    GameScene scene;
    Ready(scene);
    FillAllBut(scene, {{0, 0}});
    const int stuck = BigPiece(scene);
    SetPieces(scene, {stuck, stuck, -1, -1});
    scene.round->OnDropSuc(1.0f);
    ASSERT_TRUE(scene.round->IsGameOver());
    // Called in the same frame as the ending drop, while the banner's 0.5 s wait is still running.
    // The 1 s run below goes past that moment, so a wait that was not cancelled would show the
    // banner.
    scene.round->ReplayGame(true, true, true);
    EXPECT_FALSE(scene.round->IsGameOver());
    EXPECT_EQ(scene.round->blockBoard->Mask().Occupied(), 0u);
    scene.RunFor(1.0);
    EXPECT_FALSE(scene.Node(BANNER)->ActiveInHierarchy()) << "GameOver no longer runs";
    EXPECT_TRUE(scene.TrayFilled()) << "the door's opening deals";
    EXPECT_EQ(scene.app.Extension<Tessaroo::UserData>().ClassicCurScore(), 0);
}

}  // namespace
