// The saved classic round: the stored texts, what a new app on the same
// data makes of them, and a process killed right after a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "game/board/BoardText.h"
#include "game/board/GridPool.h"
#include "game/playerdata/UserData.h"
#include "game/round/SavedRound.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using roundtest::GameScene;
using roundtest::SceneOptions;
using roundtest::STEP;
using Tessaroo::Coord;

// The comma goes before each entry but the first, so a count of 3 gives "0,0,0" and a count of 0
// gives an empty text.
std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i ? ",0" : "0";
    return text;
}

TEST(SavedRoundTextTest, BoardTextHasSixtyFourEntriesInRowMajorOrder) {
    EXPECT_EQ(Tessaroo::BoardText::Write(0), Zeros(64)) << "an empty board is 64 zeros";
    // Bit i of the mask is entry i of the text: bits 0 and 1 give the leading "1,1,0," and bit 63
    // gives the closing ",1".
    const std::uint64_t cells = (1ull << 0) | (1ull << 1) | (1ull << 63);
    const std::string text = Tessaroo::BoardText::Write(cells);
    EXPECT_EQ(text.substr(0, 6), "1,1,0,");
    EXPECT_EQ(text.substr(text.size() - 2), ",1");
    EXPECT_EQ(Tessaroo::BoardText::Read(text), cells);
}

TEST(SavedRoundTextTest, ReadersKeepWhatParses) {
    struct BoardCase {
        const char* text;
        std::uint64_t cells;
    };
    // A bad entry still uses up its place, so later cells don't shift: in "1,x,1" the x takes
    // place 1 and the mask is 1 + 4 = 5. Only whole numbers equal to 1 set a cell. "01" counts and
    // sets bit 3, while "2", "-1", " 1", "1.5" and "1e0" leave theirs empty.
    for (const BoardCase c :
         {BoardCase{"", 0}, BoardCase{"1", 1}, BoardCase{"0,1", 2}, BoardCase{"1,x,1", 5},
          BoardCase{"1,,1,2,-1, 1", 5}, BoardCase{"1,1.5,1e0,01", 1 | 8}}) {
        EXPECT_EQ(Tessaroo::BoardText::Read(c.text), c.cells) << '"' << c.text << '"';
    }
    using Types = std::array<int, 4>;
    struct PiecesCase {
        const char* text;
        Types types;
    };
    // Every slot starts from -1 and each entry fills its own slot. In "5,abc,-7,3,9" the word and
    // the negative both become -1, 3 lands in slot 3 and the fifth entry is dropped. A number too
    // large for int also gives -1, and the 2 after it still reaches slot 1.
    for (const PiecesCase c :
         {PiecesCase{"5,-1,12,-1", {5, -1, 12, -1}}, PiecesCase{"-1,-1,-1,7", {-1, -1, -1, 7}},
          PiecesCase{"", {-1, -1, -1, -1}}, PiecesCase{"5", {5, -1, -1, -1}},
          PiecesCase{"5,abc,-7,3,9", {5, -1, -1, 3}},
          PiecesCase{"99999999999,2", {-1, 2, -1, -1}}}) {
        EXPECT_EQ(Tessaroo::SavedRound::ParseBlocks(c.text), c.types) << '"' << c.text << '"';
    }
    EXPECT_EQ(Tessaroo::SavedRound::BlocksText({5, -1, 12, 3}), "5,-1,12,3");
    EXPECT_EQ(Tessaroo::SavedRound::StarListText(3), "0,0,0");
}

// Puts pooled grids straight on the board without a drop, so no piece leaves the tray.
void PutCells(GameScene& scene, std::initializer_list<Coord> cells) {
    Tessaroo::GridPool* pool = Tessaroo::GridPool::Instance(scene.app);
    for (const Coord c : cells) scene.round->blockBoard->PutGrid(c, pool->Get());
}

// An empty slot becomes -1, the same mark the saved text uses, so the result compares directly
// with a saved set of pieces.
std::array<int, 4> TypesOf(const GameScene& scene) {
    std::array<int, 4> types{};
    for (int i = 0; i < 4; ++i) {
        const Tessaroo::WoodBlock* block = scene.Block(i);
        types[static_cast<std::size_t>(i)] = block->IsEmpty() ? -1 : block->BlockType();
    }
    return types;
}

TEST(SavedRoundTest, FocusLossWritesTheTextsAndANewAppResumesThem) {
    testsupport::TempFolder data;
    const auto store = data.Path() / "store.db";
    // Declared outside the inner scope because the expected board must outlive the first app,
    // which is gone before the second one opens the same file.
    std::uint64_t cells = 0;
    {
        GameScene scene(SceneOptions{450, 800, {}, false, store});
        scene.RunUntilTrayFilled();
        scene.RunFor(0.4);
        // Fixes the tray so that the expected text is known, with slots 1 and 3 empty.
        SetPieces(scene, {5, -1, 12, -1});
        PutCells(scene, {{0, 0}, {0, 1}, {7, 7}});
        scene.round->UpdateScore(40);
        // Taken from the live board before the save, so the later checks don't rest on the saved
        // text itself.
        cells = scene.round->blockBoard->Mask().Occupied();
        scene.app.NotifyFocus(false);
        const Tessaroo::UserData& saved = scene.app.Extension<Tessaroo::UserData>();
        EXPECT_EQ(saved.LastBlocksInfo(), "5,-1,12,-1");
        EXPECT_EQ(saved.LastBoardInfo(), Tessaroo::BoardText::Write(cells));
        EXPECT_EQ(saved.ClassicCurScore(), 40);
        // The star list holds one zero for each grid of the piece in slot 0.
        EXPECT_EQ(scene.app.Store().GetString("woodBlock0", ""),
                  Tessaroo::SavedRound::StarListText(
                      static_cast<int>(scene.Block(0)->GetGridsList().size())));
        // Nothing else is flushed after this: the next app must see the save.
        scene.app.Store().Abandon();
    }
    // The setup callback is empty, so whatever this app resumes can only come from the store file.
    GameScene resumed(SceneOptions{450, 800, {}, false, store});
    // Board and score are checked before any frame runs; the pieces need the door to open first.
    EXPECT_EQ(resumed.round->blockBoard->Mask().Occupied(), cells) << "the board is there at once";
    EXPECT_EQ(resumed.round->GetCurScore(), 40);
    resumed.RunFor(1.0);  // the door opens and the pieces come back
    EXPECT_EQ(TypesOf(resumed), (std::array<int, 4>{5, -1, 12, -1}));
    EXPECT_FALSE(resumed.round->IsGameOver());
}

TEST(SavedRoundTest, OnlyTheHoldBoxSavedGetsANewSetBesideIt) {
    GameScene scene(SceneOptions{450, 800, [](engine::App& app) {
                                     app.Store().SetInt("ClassicCurScore", 10);
                                     // Slot 3 is the hold box. The three tray slots are saved
                                     // empty, so the round must deal a new set while piece 7 stays
                                     // where it is.
                                     app.Store().SetString("LastBlocksInfo", "-1,-1,-1,7");
                                 }});
    scene.RunFor(1.0);
    EXPECT_EQ(scene.Block(3)->BlockType(), 7);
    EXPECT_TRUE(scene.TrayFilled());
}

TEST(SavedRoundTest, AResumedStateWhereNothingFitsEndsHalfASecondAfterTheDoorOpens) {
    GameScene scene(SceneOptions{450, 800, [](engine::App& app) {
                                     // Every cell taken but the last; two big pieces waiting.
                                     std::string board = "1";
                                     // Adds entries 1 to 62 to the first one, which makes 63 taken
                                     // cells; the closing 0 is the 64th.
                                     for (int i = 1; i < 63; ++i) board += ",1";
                                     board += ",0";
                                     app.Store().SetString("LastBoardInfo", board);
                                     app.Store().SetString("LastBlocksInfo", "17,17,-1,-1");
                                     app.Store().SetInt("ClassicCurScore", 300);
                                 }});
    while (!scene.round->IsGameOver() && scene.Now() - scene.startTime < 2.0) scene.Frames(1);
    ASSERT_TRUE(scene.round->IsGameOver());
    const double overAt = scene.Now();
    engine::Node* banner = scene.Node("Canvas/centerNode/goNoSpaceLeft");
    // Stops one frame short of the delay; the two frames after it cross the limit, which pins the
    // banner's moment to about a frame.
    scene.RunFor(Tessaroo::GameScene::GAME_OVER_DELAY - STEP);
    EXPECT_FALSE(banner->ActiveInHierarchy());
    scene.RunFor(2 * STEP);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_NEAR(overAt - scene.startTime, 0.7, 3 * STEP) << "found over when the door opened";
    // Losing focus now clears the saved round.
    scene.app.NotifyFocus(false);
    const Tessaroo::UserData& data = scene.app.Extension<Tessaroo::UserData>();
    EXPECT_EQ(data.ClassicCurScore(), 0);
    EXPECT_EQ(data.LastBoardInfo(), "");
    EXPECT_EQ(data.LastBlocksInfo(), "");
}

TEST(SavedRoundTest, CorruptTextsRestoreWhatParses) {
    GameScene scene(SceneOptions{450, 800, [](engine::App& app) {
                                     app.Store().SetString("LastBoardInfo", "1,zz,1,,\x01,1");
                                     app.Store().SetString("LastBlocksInfo", "3,oops,-5");
                                     app.Store().SetInt("ClassicCurScore", 25);
                                 }});
    // Entries 0, 2 and 5 read as 1, so the mask is 1 + 4 + 32. The letters, the gap and the
    // control character each keep their place.
    EXPECT_EQ(scene.round->blockBoard->Mask().Occupied(), 1u | 4u | 32u);
    scene.RunFor(1.0);
    EXPECT_EQ(scene.Block(0)->BlockType(), 3);
    // The text has only three entries, so the hold box gets none and stays empty.
    EXPECT_TRUE(scene.Block(3)->IsEmpty());
    EXPECT_EQ(scene.round->GetCurScore(), 25);
}

TEST(SavedRoundTest, FocusLossDuringTheTutorialSavesNothing) {
    GameScene scene(SceneOptions{450, 800, {}, true});
    // Without a running tutorial the missing keys below would prove nothing.
    ASSERT_TRUE(scene.round->NeedShowGuide());
    scene.RunFor(1.0);
    scene.app.NotifyFocus(false);
    EXPECT_FALSE(scene.app.Store().HasKey("LastBlocksInfo"));
    EXPECT_FALSE(scene.app.Store().HasKey("LastBoardInfo"));
}

// The child plays, loses focus (the save and flush), reports its state and
// waits to be killed: nothing after the save may be needed to resume.
TEST(SavedRoundTest, AProcessKilledRightAfterTheSaveResumesExactly) {
    testsupport::TempFolder data;
    const auto store = data.Path() / "store.db";
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // Forked before any scene exists here, so child and parent each open the store themselves and
    // share only the pipe.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        {
            GameScene scene(SceneOptions{450, 800, {}, false, store});
            scene.RunUntilTrayFilled();
            scene.RunFor(0.4);
            PutCells(scene, {{3, 3}, {3, 4}, {6, 1}});
            scene.round->UpdateScore(17);
            scene.app.NotifyFocus(false);
            // The bytes cross the pipe raw, so this struct and the parent's must keep the same
            // members in the same order.
            struct {
                std::uint64_t cells;
                std::array<int, 4> types;
                int score;
            } state{scene.round->blockBoard->Mask().Occupied(), TypesOf(scene),
                    scene.round->GetCurScore()};
            // _exit skips destructors and exit handlers, so a failed child writes nothing more to
            // the store.
            if (write(report[1], &state, sizeof state) != sizeof state) _exit(3);
            // A handled signal makes pause return, so the loop keeps the scene alive and its
            // destructor never runs.
            for (;;) pause();
        }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(report[1]);
    struct {
        std::uint64_t cells;
        std::array<int, 4> types;
        int score;
    } state{};
    // Blocks until the child reports, which it does only after its save.
    ASSERT_EQ(read(report[0], &state, sizeof state), static_cast<ssize_t>(sizeof state));
    close(report[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the next app opens the same file.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    GameScene resumed(SceneOptions{450, 800, {}, false, store});
    EXPECT_EQ(resumed.round->blockBoard->Mask().Occupied(), state.cells);
    EXPECT_EQ(resumed.round->GetCurScore(), state.score);
    resumed.RunFor(1.0);
    EXPECT_EQ(TypesOf(resumed), state.types);
}

}  // namespace
