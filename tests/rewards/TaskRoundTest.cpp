// The task panel in the shipped Game scene, fed by real drops on the board
// and timed on the virtual clock: counting, the payment and its 2 s, the
// tutorial, the tip popup and a quit in the middle of a task.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Image.h"
#include "game/board/GridPool.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/rewards/CoinAnimation.h"
#include "game/rewards/TaskInGame.h"
#include "game/rewards/TaskManager.h"
#include "game/rewards/TaskTipView.h"
#include "game/shell/GameLinks.h"
#include "game/shell/UIManager.h"
#include "game/tutorial/GuideManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::Coord;
using roundtest::GameScene;
using roundtest::SceneOptions;
using roundtest::STEP;
using Tessaroo::TaskManager;

// Paths as GameScene's Node and TextOf take them. NAME and BAR_TEXT are built from PANEL, so PANEL
// must stay declared above them: constants in one file are initialised in the order they are
// declared.
const std::string PANEL = "Canvas/centerNode/taskInGame";
const std::string NAME = PANEL + "/txtName";
const std::string BAR_TEXT = PANEL + "/goProgress1/txtSlider";
const std::string GOLD = "Canvas/centerNode/Top/txtGold";
const std::string ROTATE_STOCK = "Canvas/centerNode/goRotatePanel/goRotateHave/Text";

// Tasks of the shipped table the tests pick.
constexpr int COMBO3 = 0;    // 3 clears in a row, 20 coins
constexpr int LINES2 = 2;    // 2 lines at once twice, 20 coins
constexpr int COMBO4 = 4;    // 4 clears in a row, a rotate power-up
constexpr int POINT100 = 7;  // 100 points, 10 coins

// The hook links the game's subsystems first and runs `before` after that, so a test's own setup
// can already use them. `before` is captured by copy because the hook is called after this
// function has returned. Two scenes given the same `store` path share one saved game, which the
// resume tests rely on.
SceneOptions Linked(std::function<void(engine::App&)> before = {}, bool tutorial = false,
                    std::optional<std::filesystem::path> store = std::nullopt) {
    return SceneOptions{450, 800,
                        [before](engine::App& app) {
                            Tessaroo::LinkGameSubsystems(app);
                            if (before) before(app);
                        },
                        tutorial, store};
}

TaskManager& Tasks(GameScene& scene) {
    return TaskManager::Instance(scene.app);
}

Tessaroo::TaskInGame* Panel(GameScene& scene) {
    return scene.Node(PANEL)->GetComponent<Tessaroo::TaskInGame>();
}

// The round is dealt and past the grow-in; the task is `id` at `progress`.
void Ready(GameScene& scene, int id, int progress = 0) {
    scene.RunUntilTrayFilled();
    scene.RunFor(0.4);
    // The ID and the progress are written straight into the manager, so the panel is refreshed
    // last; before that its texts may still be those of the task dealt with the round.
    Tasks(scene).SetCurTaskInGameID(id);
    Tasks(scene).SetCurTaskInGamePro(progress);
    Panel(scene)->UpdateUI(false);
}

void PutCells(GameScene& scene, std::initializer_list<Coord> cells) {
    Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(scene.app);
    // A cell that is already taken keeps its grid, so overlapping calls neither replace it nor
    // draw a spare one from the pool.
    for (const Coord c : cells)
        if (!scene.round->blockBoard->GetGrid(c)) scene.round->blockBoard->PutGrid(c, pool->Get());
}

// Row `row` full but for column `gap`.
void RowBut(GameScene& scene, int row, int gap) {
    // A Coord is {row, column}: row 0 with gap 0 fills (0,1) to (0,7). The gap is only skipped,
    // not emptied, so it must be free beforehand.
    for (int y = 0; y < 8; ++y)
        if (y != gap) PutCells(scene, {{row, y}});
}

// Holder 0 takes `type` and the board drops it with its head on `head`,
// as a finger's release there would.
void DropAt(GameScene& scene, int type, Coord head) {
    roundtest::SetPieces(scene, {type, -1, -1, -1});
    Tessaroo::BlockBoard* board = scene.round->blockBoard;
    const engine::Vec3 p = Tessaroo::BlockBoard::GetPosByCoords(head);
    // The preview fixes where the piece will land. CanDrop answers for that spot and DropBlock is
    // given nothing but the holder, so the order PreShow, CanDrop, DropBlock must be kept. A
    // failed ASSERT leaves this helper only; the calling test runs on.
    board->PreShow(*scene.Block(0), false, {p.x, p.y});
    ASSERT_TRUE(board->CanDrop()) << "(" << head.x << ", " << head.y << ")";
    scene.round->DropBlock(0);
    scene.Frames(1);
}

// Three cells that share y, and so stand in one column. The count is compared first, which keeps
// the three indexes in range for smaller pieces. With its head on (0,0) the bar fills column 0 of
// rows 0, 1 and 2.
int VerticalBar3(GameScene& scene) {
    return roundtest::FindType(scene, [](const Tessaroo::PieceShape& s) {
        return s.CellCount() == 3 && s.Cells()[0].y == s.Cells()[1].y &&
               s.Cells()[1].y == s.Cells()[2].y;
    });
}

// A drop that clears row `row` with a single cell.
void ClearRow(GameScene& scene, int row) {
    RowBut(scene, row, 0);
    DropAt(scene, roundtest::SingleCell(scene), {row, 0});
}

// The balance in the player's data, not the counter drawn at GOLD. The two differ while coins are
// in flight, and the payment tests compare both.
int Gold(GameScene& scene) {
    return scene.app.Extension<Tessaroo::UserData>().Gold();
}

TEST(TaskRoundTest, ADropClearingThreeLinesCountsOnceForTwoLinesAtOnce) {
    GameScene scene(Linked());
    Ready(scene, LINES2);
    EXPECT_EQ(scene.TextOf(NAME), "Clear 2 lines at once 2 times");
    EXPECT_EQ(scene.TextOf(BAR_TEXT), "0/2");
    // Rows 0 to 2 lack only column 0, so the bar completes all three with one drop. Column 0
    // itself gets three cells of eight and stays. Three lines satisfy "2 at once" a single time,
    // so the progress is 1.
    for (int row = 0; row < 3; ++row) RowBut(scene, row, 0);
    DropAt(scene, VerticalBar3(scene), {0, 0});
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), 1);
    EXPECT_EQ(scene.app.Store().GetInt("task_in_game_pro", -1), 1);
    // The bar moves over 0.3 s and its text follows when it arrives.
    EXPECT_EQ(scene.TextOf(BAR_TEXT), "0/2");
    // Two frames beyond the 0.3 s leave room for the text, which is set only once the bar has
    // arrived.
    scene.RunFor(0.3 + 2 * STEP);
    EXPECT_EQ(scene.TextOf(BAR_TEXT), "1/2");
    EXPECT_FLOAT_EQ(
        scene.Node(PANEL + "/goProgress1/slider")->GetComponent<engine::Image>()->fillAmount, 0.5f);
}

TEST(TaskRoundTest, AComboFallsBackToZeroAfterADropThatClearsNothing) {
    GameScene scene(Linked());
    Ready(scene, COMBO3);
    EXPECT_FALSE(scene.Node(PANEL + "/goProgress1")->ActiveSelf()) << "lights, not a bar";
    EXPECT_TRUE(scene.Node(PANEL + "/goProgress2")->ActiveSelf());
    const auto lit = [&](int i) {
        return scene.Node(PANEL + "/goProgress2/Light" + std::to_string(i) + "/On")->ActiveSelf();
    };
    // Each light is a node with a child "On": the node shows that the chain has such a step, the
    // child that the step is done.
    const auto there = [&](int i) {
        return scene.Node(PANEL + "/goProgress2/Light" + std::to_string(i))->ActiveSelf();
    };
    EXPECT_TRUE(there(2));
    EXPECT_FALSE(there(3)) << "a chain of 3 shows three lights";
    ClearRow(scene, 0);
    // The chain outlives this pause, so it is broken by a drop without a clear and not by time
    // passing.
    scene.RunFor(1.6);
    ClearRow(scene, 1);
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), 2);
    EXPECT_TRUE(lit(0) && lit(1) && !lit(2));
    scene.RunFor(1.6);
    // Rows 0 and 1 are empty again, so a lone cell at (5,5) completes no line and the chain goes
    // from 2 to 0.
    DropAt(scene, roundtest::SingleCell(scene), {5, 5});
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), 0);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(scene.app.Store().GetInt("task_in_game_pro", -1), 0);
    EXPECT_FALSE(lit(0) || lit(1) || lit(2));
    EXPECT_EQ(Gold(scene), 300) << "nothing paid";
}

// A coin task completes; 2 s of payment; then the next task.
TEST(TaskRoundTest, CoinsAreStoredOnceAndTheCounterCountsUpAsTheyLand) {
    GameScene scene(Linked());
    // One point short of the goal, so the score of a single placed cell is enough to finish the
    // task.
    Ready(scene, POINT100, 99);
    EXPECT_EQ(scene.TextOf(BAR_TEXT), "99/100");
    EXPECT_EQ(scene.TextOf(PANEL + "/aniReward/txtRewardNum"), "x10");
    DropAt(scene, roundtest::SingleCell(scene), {3, 3});
    // Later waits are worked out from this moment as paidAt + offset - Now(), so frames spent in
    // other drops don't push the checks late. After 0.6 s and one more drop, the wait for 1.65 s
    // is only about 1.03 s.
    const double paidAt = scene.Now();
    ASSERT_TRUE(Panel(scene)->IsPaying());
    EXPECT_EQ(Gold(scene), 310) << "in the balance at once";
    EXPECT_EQ(scene.app.Store().GetInt("Gold", 0), 310);
    EXPECT_EQ(scene.TextOf(GOLD), "300") << "the counter waits for the coins";
    // During the payment the manager already holds the next task while the panel still shows the
    // finished one, which is why the ID is read here and the name is checked further down.
    EXPECT_EQ(Tasks(scene).CurTaskInGameIndex(), 1) << "the next task is stored at once";
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), 0);
    const int next = Tasks(scene).CurTaskInGameID();
    EXPECT_TRUE(next == 3 || next == 4) << next;

    // A drop during the payment changes nothing, whatever the next task counts.
    scene.RunFor(0.6);
    EXPECT_FALSE(scene.Node(PANEL + "/aniReward")->ActiveSelf()) << "the icons fly from 0.5 s";
    ClearRow(scene, 7);
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), 0);
    EXPECT_EQ(scene.TextOf(NAME), "Score 100 points") << "still the finished task";
    // The coins leave at 0.5 s and need 1.2 s, so the first lands at 1.7 s; 1.65 s is just before
    // it. The 0.3 s of counting then ends at 2.0 s, together with the payment.
    scene.RunFor(paidAt + 1.65 - scene.Now());
    EXPECT_EQ(scene.TextOf(GOLD), "300") << "the first coins land 1.2 s after they start";
    EXPECT_EQ(scene.TextOf(NAME), "Score 100 points");
    scene.RunFor(paidAt + 2.0 + STEP - scene.Now());
    EXPECT_EQ(scene.TextOf(GOLD), "310") << "counted up over 0.3 s as they landed";
    EXPECT_FALSE(Panel(scene)->IsPaying());
    EXPECT_NE(scene.TextOf(NAME), "Score 100 points");
    EXPECT_TRUE(scene.Node(PANEL + "/aniReward")->ActiveSelf());
    // As long again as the payment, so that a second one would show in the balance.
    scene.RunFor(2.0);
    EXPECT_EQ(Gold(scene), 310) << "paid once";
}

TEST(TaskRoundTest, ARotateRewardFliesToTheButtonAndIsCountedOnce) {
    GameScene scene(Linked());
    // Three of the four clears are already counted; the one below is the last.
    Ready(scene, COMBO4, 3);
    EXPECT_EQ(scene.Node(PANEL + "/aniReward/csReward")->GetComponent<engine::Image>()->sprite,
              "Sprites/rotate");
    ClearRow(scene, 2);
    const double paidAt = scene.Now();
    Tessaroo::UserData& data = scene.app.Extension<Tessaroo::UserData>();
    EXPECT_EQ(data.ProRotate(), 1);
    EXPECT_EQ(scene.app.Store().GetInt("ProRotate", 0), 1);
    // The stock is 1 in memory and in the store, yet the button keeps its count hidden until the
    // icon has arrived.
    EXPECT_FALSE(scene.Node("Canvas/centerNode/goRotatePanel/goRotateHave")->ActiveSelf());
    scene.RunFor(paidAt + 0.5 + 2 * STEP - scene.Now());
    auto* flight = Tessaroo::CoinAnimation::Instance(scene.app);
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->IsPlaying());
    EXPECT_EQ(flight->BatchCount(), 1);
    EXPECT_EQ(flight->IconCount(), 1) << "one rotate icon, not a batch of three coins";
    scene.RunFor(paidAt + 2.0 + STEP - scene.Now());
    EXPECT_TRUE(scene.Node("Canvas/centerNode/goRotatePanel/goRotateHave")->ActiveSelf());
    EXPECT_EQ(scene.TextOf(ROTATE_STOCK), "x 1");
    scene.RunFor(1.0);
    EXPECT_EQ(data.ProRotate(), 1);
    EXPECT_EQ(Gold(scene), 300);
}

// The app is left (and may be ended) in the middle of the payment.
TEST(TaskRoundTest, FocusLostDuringThePaymentNeitherLosesNorRepeatsTheReward) {
    // Below 0: the process is killed right after the drop, without a focus loss.
    for (const double lostAfter : {-1.0, 0.2, 1.0, 1.8}) {
        // A new folder for each moment of leaving, so no pass finds the gold or the task of the
        // pass before.
        testsupport::TempFolder data;
        const auto store = data.Path() / "store.db";
        int next = -1;
        {
            // The inner block destroys this scene before the resumed one opens the same store.
            GameScene scene(Linked({}, false, store));
            Ready(scene, POINT100, 99);
            DropAt(scene, roundtest::SingleCell(scene), {3, 3});
            // Either of two tasks may follow, so the one chosen is noted here and the resumed game
            // must show the same.
            next = Tasks(scene).CurTaskInGameID();
            if (lostAfter >= 0) {
                scene.RunFor(lostAfter);
                scene.app.NotifyFocus(false);
            }
            // The process may end here: nothing after the last commit reaches the disk.
            scene.app.Store().Abandon();
            // Or it goes on in the background and comes back.
            scene.RunFor(3.0);
            EXPECT_EQ(Gold(scene), 310) << lostAfter;
        }
        GameScene resumed(Linked({}, false, store));
        EXPECT_EQ(Gold(resumed), 310) << "paid once, after a quit at " << lostAfter << " s";
        EXPECT_EQ(Tasks(resumed).CurTaskInGameID(), next);
        EXPECT_EQ(Tasks(resumed).CurTaskInGameIndex(), 1);
        EXPECT_EQ(Tasks(resumed).CurTaskInGamePro(), 0);
        resumed.RunFor(1.0);
        EXPECT_EQ(resumed.TextOf(NAME), Tasks(resumed).GetTaskCur()->des);
    }
}

TEST(TaskRoundTest, AResumedRoundContinuesItsTaskAndAFreshOneStartsAtIndexZero) {
    testsupport::TempFolder data;
    const auto store = data.Path() / "store.db";
    {
        GameScene scene(Linked({}, false, store));
        Ready(scene, LINES2);
        // Any index but 0 would do: it shows that the resumed game reads the stored value and that
        // the replay below sets it back.
        Tasks(scene).SetCurTaskInGameIndex(3);
        for (int row = 0; row < 2; ++row) RowBut(scene, row, 0);
        DropAt(scene, VerticalBar3(scene), {0, 0});
        // Abandon discards whatever is not committed, so the focus loss has to be reported before
        // it.
        scene.app.NotifyFocus(false);
        scene.app.Store().Abandon();
    }
    GameScene resumed(Linked({}, false, store));
    resumed.RunFor(1.0);
    EXPECT_EQ(Tasks(resumed).CurTaskInGameID(), LINES2);
    EXPECT_EQ(Tasks(resumed).CurTaskInGamePro(), 1);
    EXPECT_EQ(Tasks(resumed).CurTaskInGameIndex(), 3);
    EXPECT_EQ(resumed.TextOf(BAR_TEXT), "1/2");
    // The round ends and a new one starts: index 0 and a first task.
    resumed.round->ReplayGame(true, true, true);
    resumed.RunFor(1.0);
    EXPECT_EQ(Tasks(resumed).CurTaskInGameIndex(), 0);
    EXPECT_LE(Tasks(resumed).CurTaskInGameID(), 2);
    EXPECT_EQ(resumed.TextOf(NAME), Tasks(resumed).GetTaskCur()->des);
}

TEST(TaskRoundTest, TheBestScoreReadAtTheFirstDrawPicksThePool) {
    // The limit is checked from both sides: with a best score of 2000 task 6 stays out of the
    // draw, with 2001 it is in.
    for (const auto& [best, six] : {std::pair{2000, false}, std::pair{2001, true}}) {
        GameScene scene(
            Linked([best](engine::App& app) { app.Store().SetInt("ClassicBestScore", best); }));
        bool sawSix = false;
        // A single draw may pass over task 6 even where it is allowed, so it is looked for in 300
        // of them, at indexes 2 to 301.
        for (int i = 0; i < 300; ++i) {
            Tasks(scene).SetCurTaskInGameIndex(2 + i);
            Tasks(scene).BuildTask(i % 6);
            const int id = Tasks(scene).CurTaskInGameID();
            EXPECT_LE(id, 6);
            sawSix = sawSix || id == 6;
        }
        EXPECT_EQ(sawSix, six) << "best " << best;
    }
}

TEST(TaskRoundTest, NothingCountsDuringTheTutorial) {
    GameScene scene(Linked({}, true));
    ASSERT_TRUE(scene.round->NeedShowGuide());
    EXPECT_FALSE(scene.Node(PANEL)->ActiveInHierarchy()) << "no panel in the tutorial";
    // Noted before the step is played, since the test asks only that the drop leaves them as they
    // were.
    const int id = Tasks(scene).CurTaskInGameID();
    const int progress = Tasks(scene).CurTaskInGamePro();
    scene.RunFor(1.5);
    // The tutorial's first step, dropped where it asks.
    Tessaroo::GuideManager* guide = scene.round->guideManager;
    const auto* hints = guide->GetHintInfoCur();
    ASSERT_TRUE(hints && !hints->empty());
    int dropped = 0;
    // Only the first holder with a piece is played; `dropped` then ends the loop. Its hinted heads
    // are tried in turn, and the preview that fits is left standing for DropBlock.
    for (int i = 0; i < 3 && !dropped; ++i) {
        Tessaroo::WoodBlock* block = scene.Block(i);
        if (block->IsEmpty()) continue;
        for (const Coord head : *hints) {
            // Takes back the preview of the head tried before, so CanDrop speaks for the current
            // one alone.
            scene.round->blockBoard->FinishPreShow();
            const engine::Vec3 p = Tessaroo::BlockBoard::GetPosByCoords(head);
            scene.round->blockBoard->PreShow(*block, false, {p.x, p.y});
            if (scene.round->blockBoard->CanDrop()) break;
        }
        ASSERT_TRUE(scene.round->blockBoard->CanDrop());
        scene.round->DropBlock(i);
        ++dropped;
    }
    scene.RunFor(2.0);
    // Without a score, unchanged progress would prove nothing.
    ASSERT_GT(scene.round->GetCurScore(), 0) << "the step scored";
    EXPECT_EQ(Tasks(scene).CurTaskInGameID(), id);
    EXPECT_EQ(Tasks(scene).CurTaskInGamePro(), progress);
    EXPECT_EQ(Gold(scene), 300);
}

TEST(TaskRoundTest, TheTipOpenedTwiceQuicklyStartsOverAndClosesOnce) {
    GameScene scene(Linked());
    Ready(scene, COMBO3);
    Panel(scene)->OnClickTip();
    scene.RunFor(0.4);
    auto* tip = scene.Node("Canvas/UI/TaskTipView")->GetComponent<Tessaroo::TaskTipView>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->GetNode()->ActiveSelf());
    EXPECT_EQ(scene.TextOf("Canvas/UI/TaskTipView/content/txtContent"),
              Tasks(scene).GetTaskCur()->tip + " ");
    // After 0.4 s the 0.25 s drop is over and the content rests DROP below its start; adding DROP
    // gives the start again.
    const float home = tip->content->localPosition.y + Tessaroo::TaskTipView::DROP;
    Panel(scene)->OnClickTip();
    scene.Frames(3);  // the view manager hands the listed view over on the next frame
    // The view closes 0.25 + 1 + 0.5 = 1.75 s after an opening, so the checks at 1.6 and 1.8 s lie
    // on either side. The first opening, over 0.4 s earlier, would have closed it by about 1.35 s.
    const double again = scene.Now();
    EXPECT_GT(tip->content->localPosition.y, home - Tessaroo::TaskTipView::DROP + 1)
        << "back at the top, dropping again";
    // Shown for 0.25 + 1 s, gone 0.5 s later: counted from the second opening.
    scene.RunFor(again + 1.6 - scene.Now());
    EXPECT_TRUE(tip->GetNode()->ActiveSelf()) << "the first showing would have closed by now";
    EXPECT_EQ(tip->TimesClosed(), 0);
    scene.RunFor(again + 1.8 - scene.Now());
    EXPECT_FALSE(tip->GetNode()->ActiveSelf());
    scene.RunFor(2.0);
    EXPECT_EQ(tip->TimesClosed(), 1);
}

TEST(TaskRoundTest, ANewPlayersFirstRoundAfterTheTutorialStartsTheScript) {
    GameScene scene(Linked([](engine::App& app) { app.Store().SetInt("IS_NEW_PLAYER", 1); }));
    scene.app.Extension<Tessaroo::WoodConfig>().isVersionNewPlayer = true;
    scene.RunFor(1.0);
    // Called once the flag is set, so that the first task is chosen with it. That task and four
    // more give the five IDs compared below.
    Tasks(scene).ResetTaskInGame();
    std::vector<int> ids{Tasks(scene).CurTaskInGameID()};
    for (int i = 0; i < 4; ++i) {
        Tasks(scene).CreateTaskInGame();
        ids.push_back(Tasks(scene).CurTaskInGameID());
    }
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 7, 8, 9}));
}

}  // namespace
