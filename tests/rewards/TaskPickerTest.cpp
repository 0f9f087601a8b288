// The rules that choose the next in-round task and check the task table,
// on the shipped table and on small broken ones.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/rewards/TaskData.h"
#include "game/rewards/TaskPicker.h"
#include "game/util/DataError.h"
#include "game/util/TextFile.h"

namespace {

using Tessaroo::TaskData;
using Tessaroo::TaskItemData;
using Tessaroo::TaskPickContext;
using Tessaroo::TaskPicker;

// Reads the real table from the resource folder, so these tests fail when an edit of the data
// breaks the picker's rules.
std::vector<TaskItemData> Shipped() {
    const auto root =
        Tessaroo::TextFile::ReadJson(std::string(TESSAROO_RESOURCE_DIR) + "/taskType.json");
    return TaskData::Parse(root, "taskType.json").taskInGameList;
}

// Eleven tasks; `diffs` gives their difficulty classes.
std::vector<TaskItemData> Table(const std::vector<int>& diffs) {
    std::vector<TaskItemData> table;
    for (std::size_t i = 0; i < diffs.size(); ++i) {
        TaskItemData task;
        // The id equals the position in the table, because the picker's results are used as
        // indices.
        task.id = static_cast<int>(i);
        task.type = 1;
        task.condition = 100;
        task.rewardnum = 10;
        task.diff = diffs[i];
        task.des = "Score 100 points";
        table.push_back(task);
    }
    return table;
}

// Matches part of a line, so a test can name a problem without repeating its full wording.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& line : problems)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(TaskPickerTest, TheShippedTablePassesItsChecks) {
    TaskData data{Shipped()};
    // The text after the check is evaluated only on failure, so front is not called on an empty
    // list.
    EXPECT_TRUE(data.Problems().empty()) << data.Problems().front();
    // The fixed script for new players goes up to task 10, so a shorter table could not serve it.
    EXPECT_GE(data.taskInGameList.size(), 11u);
}

TEST(TaskPickerTest, ANewPlayersRoundFollowsTheScriptThenChangesDifficultyEachTime) {
    const std::vector<TaskItemData> table = Shipped();
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        TaskPickContext context{0, 0, true, 0};
        std::vector<int> ids;
        int last = -1;
        for (int k = 0; k < 40; ++k) {
            context.index = k;
            // Each pick is passed on as the previous task, since the random part chooses by the
            // difficulty of the one before.
            last = TaskPicker::BuildTask(table, context, last, random);
            ids.push_back(last);
        }
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5),
                  (std::vector<int>{7, 8, 7, 8, 9}));
        // Starts at the sixth task and compares it with the fifth, so the step from the scripted 9
        // to the first random task has to change difficulty too.
        for (std::size_t k = 5; k < ids.size(); ++k) {
            EXPECT_GE(ids[k], 0) << "seed " << seed;
            EXPECT_LE(ids[k], 4) << "seed " << seed;
            EXPECT_NE(table[static_cast<std::size_t>(ids[k])].diff,
                      table[static_cast<std::size_t>(ids[k - 1])].diff)
                << "seed " << seed << " task " << k;
        }
    }
}

TEST(TaskPickerTest, TheScriptRowFollowsTheFinishedRoundsAndEndsAfterFive) {
    const std::vector<TaskItemData> table = Shipped();
    engine::Random random(3);
    // One row per finished round and one column per task within the round. For example, after
    // three finished rounds the second task is 9, where a first round has 8.
    const int expected[5][5] = {
        {7, 8, 7, 8, 9}, {7, 8, 7, 1, 9}, {7, 8, 7, 1, 9}, {7, 9, 7, 1, 9}, {7, 9, 7, 1, 10}};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(TaskPicker::BuildTask(table, {r, k, true, 0}, -1, random), expected[r][k]);
    // Round 6 of a new player is a returning player's round.
    for (int i = 0; i < 50; ++i) {
        // With five rounds finished the script has no row left, and the first task comes from the
        // easy tasks 0 to 2.
        EXPECT_LE(TaskPicker::BuildTask(table, {5, 0, true, 0}, -1, random), 2);
    }
}

TEST(TaskPickerTest, AReturningPlayerStartsFromTheEasyThreeThenTheMiddleTwo) {
    const std::vector<TaskItemData> table = Shipped();
    engine::Random random(11);
    std::set<int> first, second;
    // The finished rounds vary from 0 to 6 to show that they make no difference to a returning
    // player. Two hundred rounds make it practically certain that each task of both small pools
    // comes up.
    for (int round = 0; round < 200; ++round) {
        const int a = TaskPicker::BuildTask(table, {round % 7, 0, false, 0}, -1, random);
        const int b = TaskPicker::BuildTask(table, {round % 7, 1, false, 0}, a, random);
        first.insert(a);
        second.insert(b);
    }
    EXPECT_EQ(first, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(second, (std::set<int>{3, 4}));
}

TEST(TaskPickerTest, ABestAbove2000OpensTaskSix) {
    const std::vector<TaskItemData> table = Shipped();
    // The limit is strict: a best of exactly 2000 still draws from tasks 0 to 5, and 2001 adds
    // task 6.
    for (const auto& [best, pool] : {std::pair{2000, std::set<int>{0, 1, 2, 3, 4, 5}},
                                     std::pair{2001, std::set<int>{0, 1, 2, 3, 4, 5, 6}}}) {
        engine::Random random(5);
        std::set<int> drawn;
        // The previous task has to vary, because a draw leaves out tasks of its difficulty. Only
        // the draws over all previous tasks together can cover the whole pool. Task 6 is used as a
        // previous task even where it cannot be drawn.
        for (int last = 0; last <= 6; ++last)
            for (int i = 0; i < 200; ++i) {
                const int id = TaskPicker::GetNewIDByRandom(table, last, best, random);
                drawn.insert(id);
                EXPECT_NE(table[static_cast<std::size_t>(id)].diff,
                          table[static_cast<std::size_t>(last)].diff);
            }
        // Every task of the pool comes up, and nothing beyond it.
        EXPECT_EQ(drawn, pool) << "best " << best;
    }
}

TEST(TaskPickerTest, AnIdOutsideTheTableDrawsFromTheFirstThreeOrTheWholeTable) {
    const std::vector<TaskItemData> table = Shipped();
    engine::Random random(9);
    std::set<int> plain, fresh;
    for (int i = 0; i < 400; ++i) {
        // With no previous task the pool is the first three, even though a best of 5000 would
        // otherwise open task 6.
        plain.insert(TaskPicker::GetNewIDByRandom(table, -1, 5000, random));
        // The new player's draw treats an unknown id differently and takes any task of the table,
        // not just the first three.
        fresh.insert(TaskPicker::GetNewIDByRandomForNewPlayer(table, 99, random));
    }
    EXPECT_EQ(plain, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(fresh.size(), table.size());
}

TEST(TaskPickerTest, APoolOfOneDifficultyIsRejectedAndStillCannotHangADraw) {
    // Tasks 0 to 6 share difficulty 0, so all three random pools lie within one class. The four
    // tasks of the other class are outside every pool.
    const std::vector<TaskItemData> table = Table({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
    const std::vector<std::string> problems = TaskData{table}.Problems();
    EXPECT_TRUE(Mentions(problems, "tasks 0 to 4 (the new player's random pool) share one diff"))
        << problems.size();
    EXPECT_TRUE(Mentions(problems, "tasks 0 to 5 (the random pool) share one diff"));
    EXPECT_TRUE(Mentions(problems, "tasks 0 to 6 (the random pool above a best of 2000)"));
    // Loaded anyway (a test, a tool), a draw that cannot change difficulty ends at once.
    engine::Random random(1);
    for (int i = 0; i < 50; ++i) {
        // No task in the pool differs from task 2, so the rule of changing difficulty cannot be
        // met. The draw has to give it up and still return a task from its own pool, 0 to 5 here
        // and 0 to 4 for a new player.
        const int id = TaskPicker::GetNewIDByRandom(table, 2, 0, random);
        EXPECT_GE(id, 0);
        EXPECT_LE(id, 5);
        EXPECT_LE(TaskPicker::GetNewIDByRandomForNewPlayer(table, 2, random), 4);
    }
}

TEST(TaskPickerTest, TheChecksNameEachFault) {
    std::vector<TaskItemData> table = Table({0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1});
    // The unbroken table passes first, so the problems found below come from the edits and not
    // from the helper.
    EXPECT_TRUE(TaskData{table}.Problems().empty());
    table[3].type = 7;
    table[4].condition = 0;
    // Type 0 counts combos, and its condition is checked against an upper limit besides the lower
    // one: 6 is above the 5 that the panel can show.
    table[5].type = 0;
    table[5].condition = 6;
    table[6].rewardnum = 0;
    table[8].des.clear();
    const std::vector<std::string> problems = TaskData{table}.Problems();
    EXPECT_TRUE(Mentions(problems, "task 3: type 7 is not 0 to 4"));
    EXPECT_TRUE(Mentions(problems, "task 4: condition must be at least 1"));
    EXPECT_TRUE(Mentions(problems, "task 5: a combo target of 6 needs more than the panel's 5"));
    EXPECT_TRUE(Mentions(problems, "task 6: rewardnum must be at least 1"));
    EXPECT_TRUE(Mentions(problems, "task 8: des is empty"));
    // Cutting the table below eleven tasks also removes some of the faulty ones. The checks have
    // to report the size without reading past the end.
    table.resize(8);
    EXPECT_TRUE(Mentions(TaskData{table}.Problems(), "has 8 tasks, needs at least 11"));
}

struct ParseCase {
    std::string json;
    const char* message;
};

TEST(TaskPickerTest, TheReaderNamesTheFileAndTheRecord) {
    // A complete and valid record, so that in the case that appends one more key, the extra key is
    // the only fault.
    const char* good =
        R"("id": 0, "type": 1, "condition": 5, "rewardtype": 1, "rewardnum": 5, "diff": 0, "des": "d", "tip": "t")";
    const ParseCase cases[] = {
        {R"([])", "taskType.json: root: expected an object"},
        {R"({"list": []})", "taskType.json: root: unknown key \"list\""},
        {R"({})", "taskType.json: root: missing \"taskInGameList\""},
        {R"({"taskInGameList": [{"id": 0}]})", "taskInGameList[0]: missing \"type\""},
        {R"({"taskInGameList": [{"id": 0, "type": "1"}]})",
         "taskInGameList[0]: \"type\" must be an integer"},
        {R"({"taskInGameList": [{"id": 0, "type": 1, "condition": 5, "rewardtype": 1,
             "rewardnum": 5, "diff": 0, "des": 3, "tip": "t"}]})",
         "taskInGameList[0]: \"des\" must be a text"},
        {std::string(R"({"taskInGameList": [{)") + good + R"(, "reward": 1}]})",
         "taskInGameList[0]: unknown key \"reward\""},
    };
    for (const ParseCase& c : cases) {
        try {
            TaskData::Parse(nlohmann::json::parse(c.json), "taskType.json");
            // Reached only when Parse accepts the input. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Tessaroo::DataError& e) {
            // Compares part of the message, which lets the cases about a record leave out the file
            // name in front.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
