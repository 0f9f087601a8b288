/*
 * Exercises a key-value store kept in an SQLite file, mostly by writing with one KeyValueStore and
 * reading with a fresh one. Values live in memory and reach the file through Flush, Commit,
 * closing or the destructor, while Abandon drops what is pending. Child processes that die in the
 * middle of their work show that the file falls back to the last flush or commit. Files that are
 * damaged or belong to something else must be refused with an error that names them and must keep
 * their bytes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::StoreError;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector rather than an error.
std::vector<char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old contents. The stream closes on return, so the bytes are in the file before a
// store opens it.
void WriteBytes(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test a folder of its own, removed afterwards, so stores and journals from one test
// cannot affect another.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "save" / "store.db";  // the folder does not exist yet
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opening must fail, name the file, and leave its bytes alone.
    void ExpectRefused(const std::vector<char>& bytes, const std::string& what) {
        // Needed because SetUp leaves the save folder uncreated and WriteBytes does not create it.
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
        KeyValueStore store;
        try {
            store.Open(file);
            // Records the failure without leaving the function, so the checks on the file below
            // still run.
            ADD_FAILURE() << what << " was opened";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos)
                << what << ": " << e.what();
        }
        // The store is still in scope here, so the checks below cover the state right after the
        // refusal, not after a destructor has tidied up.
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(ReadBytes(file), bytes) << what << " was changed";
        const auto entries =
            std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator());
        EXPECT_EQ(entries, 1) << what << ": no journal or other file beside it";
    }

    fs::path dir;
    fs::path file;
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopen) {
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("best", 1234);
        // The smallest int, written as a subtraction because the literal 2147483648 does not fit
        // in an int.
        store.SetInt("negative", -2147483647 - 1);
        store.SetString("name", "oak");
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.SetString("changed", "first");
        store.SetInt("changed", 7);  // a key may change kind
        store.Flush();
        store.Close();
        EXPECT_EQ(store.GetInt("best"), 1234) << "values stay readable after Close";
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("best"), 1234);
    EXPECT_EQ(store.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store.GetString("name"), "oak");
    EXPECT_TRUE(store.HasKey("empty"));
    // The fallback "x" must not appear: an empty text is a stored value and differs from a missing
    // key.
    EXPECT_EQ(store.GetString("empty", "x"), "");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("changed"), 7);
    // The later int replaced the text under this key, so asking for a text finds none.
    EXPECT_EQ(store.GetString("changed", "none"), "none");
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFile) {
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("a", 1);
        store.Flush();
        // The clear and the write after it go into one flush, and their order must hold: a goes, b
        // stays.
        store.DeleteAll();
        store.SetInt("b", 2);
        store.Flush();
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
}

TEST_F(KeyValueStoreTest, DestructorFlushes) {
    {
        // No Flush or Close in this block, so the end of the scope is what saves the value.
        KeyValueStore store;
        store.Open(file);
        store.SetString("k", "v");
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetString("k"), "v");
}

// The browser build copies the file to its storage only when this moves.
TEST_F(KeyValueStoreTest, CommitsCountOnlyThoseThatWrote) {
    KeyValueStore store;
    // Without Open the store works in memory, and Flush has no file to write to.
    store.SetInt("memory", 1);
    store.Flush();
    EXPECT_EQ(store.Commits(), 0u) << "no file open";
    KeyValueStore opened;
    opened.Open(file);
    opened.Flush();
    EXPECT_EQ(opened.Commits(), 0u) << "nothing written";
    opened.SetInt("best", 10);
    opened.Flush();
    EXPECT_EQ(opened.Commits(), 1u);
    opened.Flush();
    EXPECT_EQ(opened.Commits(), 1u) << "a second flush with nothing new";
    // Two changes in one commit raise the count by one.
    opened.DeleteKey("best");
    opened.SetString("name", "oak");
    opened.Commit();
    EXPECT_EQ(opened.Commits(), 2u) << "a commit without the sync counts too";
    // The commit above already took the pending changes, so this flush has nothing to write and
    // the count stays.
    opened.Flush();
    EXPECT_EQ(opened.Commits(), 2u);
}

TEST_F(KeyValueStoreTest, AbandonKeepsOnlyTheLastFlush) {
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("kept", 1);
        store.Flush();
        // Overwrites a flushed value in memory only. After Abandon the file must still hold 1, and
        // the destructor at the end of the block must not write the 2.
        store.SetInt("kept", 2);
        store.SetString("lost", "x");
        store.Abandon();
        EXPECT_FALSE(store.IsOpen());
    }
    KeyValueStore store;
    store.Open(file);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("lost"));
}

TEST_F(KeyValueStoreTest, KindMismatchAnswersTheDefault) {
    KeyValueStore store;
    store.Open(file);
    store.SetInt("number", 5);
    store.SetString("text", "12");
    EXPECT_EQ(store.GetString("number", "dflt"), "dflt");
    // A stored text is not converted, even when it looks like the number 12.
    EXPECT_EQ(store.GetInt("text", -3), -3);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
    EXPECT_TRUE(store.HasKey("number"));
}

TEST_F(KeyValueStoreTest, KeysAndTextsAreStoredLiterally) {
    // Quotes, pieces of SQL, a parameter mark and the empty key must all come back as plain data.
    // The length 10 keeps the part after the NUL byte.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "a'; DROP TABLE store; --",     "' OR '1'='1",
        "?1",   "",           std::string("nul\0inside", 10), "Trophy2026-3",
    };
    {
        KeyValueStore store;
        store.Open(file);
        // Each value is derived from its key, so two keys that ran together would show up as a
        // wrong value.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], keys[i] + "!");
        store.SetInt("'); DELETE FROM store; --", 42);
        store.Flush();
    }
    KeyValueStore store;
    store.Open(file);
    for (const auto& key : keys) EXPECT_EQ(store.GetString(key), key + "!") << key;
    EXPECT_EQ(store.GetInt("'); DELETE FROM store; --"), 42);
    EXPECT_FALSE(store.HasKey("nul")) << "a key is not cut at a NUL byte";
}

// A child process writes, flushes, writes more and dies without a flush.
struct KillCase {
    const char* name;
    bool sigkill;  // else _exit, which runs no destructor either
    // Flushed values the child then rewrites; enough of them make SQLite write
    // changed pages into the file before the kill, which only the journal undoes.
    int rewritten;
};

class KeyValueStoreKillTest : public KeyValueStoreTest,
                              public ::testing::WithParamInterface<KillCase> {};

TEST_P(KeyValueStoreKillTest, KilledProcessKeepsExactlyTheLastFlush) {
    const KillCase c = GetParam();
    // Both texts have the same length, so the rewrite replaces values without making the data
    // larger.
    const std::string before(200, 'b'), after(200, 'a');
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("old", 1);
        for (int i = 0; i < c.rewritten; ++i) store.SetString("k" + std::to_string(i), before);
        store.Flush();
    }
    // The block above has closed its store by now. An SQLite connection must not be carried across
    // a fork, so the child opens its own.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        try {
            KeyValueStore store;
            store.Open(file);
            store.SetInt("flushed", 11);
            store.SetString("text", "kept");
            store.Flush();
            // From here on nothing is flushed. A change, a deletion, a new key and the rewritten
            // values must all be undone when the file is next opened.
            store.SetInt("flushed", 22);
            store.DeleteKey("old");
            store.SetString("late", "lost");
            for (int i = 0; i < c.rewritten; ++i) store.SetString("k" + std::to_string(i), after);
            if (c.sigkill) raise(SIGKILL);
            // Leaves at once, without destructors, so the store cannot flush. A plain return would
            // also let the child run on into the remaining tests.
            _exit(0);
        } catch (...) {
            // An exception in the child becomes an exit status that neither check in the parent
            // accepts.
            _exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.sigkill) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Applies to the 40000 case, whose rewrite holds 40000 * 200 = 8 million bytes of text. The
    // small cases need not reach the disk before they die.
    if (c.rewritten > 1000) {
        // The pages go to the write-ahead log, or the journal where there is none.
        const auto big = [](const fs::path& p) {
            return fs::exists(p) && fs::file_size(p) > 1000000;
        };
        ASSERT_TRUE(big(file.string() + "-wal") || big(file.string() + "-journal"))
            << "the rewrite was meant to reach the disk before the kill";
    }

    KeyValueStore store;
    ASSERT_NO_THROW(store.Open(file));
    EXPECT_EQ(store.GetInt("flushed"), 11);
    EXPECT_EQ(store.GetString("text"), "kept");
    EXPECT_EQ(store.GetInt("old"), 1);
    EXPECT_FALSE(store.HasKey("late"));
    // Counted so that a broken rollback gives one failure instead of thousands.
    int changed = 0;
    for (int i = 0; i < c.rewritten; ++i)
        changed += store.GetString("k" + std::to_string(i)) != before;
    EXPECT_EQ(changed, 0);
    // The reopened file takes writes as usual.
    store.SetInt("after", 5);
    store.Flush();
    store.Close();
    // Opening the same object again after Close reads from the file, which shows that the write
    // arrived there.
    store.Open(file);
    EXPECT_EQ(store.GetInt("after"), 5);
}

// The first two cases differ just in how the child dies. The third adds enough unflushed data to
// reach the disk before the kill.
INSTANTIATE_TEST_SUITE_P(Deaths, KeyValueStoreKillTest,
                         ::testing::Values(KillCase{"Sigkill", true, 1}, KillCase{"Exit", false, 1},
                                           KillCase{"SigkillAfterSpill", true, 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a commit wrote survives a killed process; what came after it does not.
TEST_F(KeyValueStoreTest, CommitsSurviveAKilledProcess) {
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        try {
            KeyValueStore store;
            store.Open(file);
            for (int drop = 1; drop <= 50; ++drop) {
                store.SetInt("drops", drop);
                store.SetString("board", std::string(64, static_cast<char>('a' + drop % 26)));
                // Both keys change before each commit, so the file should hold a matching pair
                // from one drop.
                store.Commit();
            }
            // Left uncommitted, so 51 must not be found later.
            store.SetInt("drops", 51);
            raise(SIGKILL);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    KeyValueStore store;
    ASSERT_NO_THROW(store.Open(file));
    EXPECT_EQ(store.GetInt("drops"), 50);
    // 50 % 26 is 24, so the text is 64 times 'y', the partner of the count 50.
    EXPECT_EQ(store.GetString("board"), std::string(64, static_cast<char>('a' + 50 % 26)));
}

// Committing after every move must not cost a frame its budget.
TEST_F(KeyValueStoreTest, ACommitOfAFewValuesIsCheap) {
    KeyValueStore store;
    store.Open(file);
    std::vector<double> seconds;
    // The count and the board text differ from the previous round, so each commit has something to
    // write and none is a cheap no-op.
    for (int drop = 0; drop < 200; ++drop) {
        store.SetInt("ClassicCurScore", drop);
        store.SetString("LastBoardInfo", std::string(127, drop % 2 ? '1' : '0'));
        store.SetString("LastBlocksInfo", "5,-1,12,-1");
        const auto start = std::chrono::steady_clock::now();
        // Just the commit is timed; setting the values happens before the clock starts.
        store.Commit();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    // The median: a shared machine may stall any single call.
    EXPECT_LT(seconds[seconds.size() / 2], 0.001);
}

TEST_F(KeyValueStoreTest, GarbageFileIsRefusedAndKept) {
    // The second call overwrites the same file, so both kinds of content are tried at the same
    // path.
    ExpectRefused(std::vector<char>(3000, 'g'), "a garbage file");
    const std::string text = "{\"best\": 100}\n";
    ExpectRefused({text.begin(), text.end()}, "a text file");
}

TEST_F(KeyValueStoreTest, DamagedDatabaseIsRefusedAndKept) {
    {
        KeyValueStore store;
        store.Open(file);
        // Enough keys to spread the data over several pages, so that there is a second page to
        // damage.
        for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), "value");
        store.Flush();
    }
    // Read after the store has closed, when its contents are in the main file.
    std::vector<char> bytes = ReadBytes(file);
    // Two pages of 4096 bytes; this also keeps the loop below inside the vector.
    ASSERT_GT(bytes.size(), 8192u);
    // Wreck the second page (a b-tree page) but keep the header valid.
    for (std::size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = static_cast<char>(0xA5);
    ExpectRefused(bytes, "a damaged database");
}

// The file is sound SQLite, so the refusal has to come from what it contains, not from a failure
// to read it.
TEST_F(KeyValueStoreTest, DatabaseOfSomethingElseIsRefused) {
    fs::create_directories(file.parent_path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed first so that the bytes read next are complete and no other connection holds the
    // file.
    sqlite3_close(other);
    ExpectRefused(ReadBytes(file), "another program's database");
}

TEST_F(KeyValueStoreTest, UnopenablePathNamesIt) {
    fs::create_directories(file);  // a folder where the file should be
    KeyValueStore store;
    try {
        store.Open(file);
        FAIL() << "a folder was opened as a store";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(KeyValueStoreTest, OpenRefusesValuesWrittenBeforeIt) {
    KeyValueStore store;
    // Belongs to no file yet. Loading a file over it would lose the value without notice, so Open
    // throws, creates nothing on disk and leaves the value readable.
    store.SetInt("early", 1);
    EXPECT_EQ(store.GetInt("early"), 1) << "memory-only mode";
    EXPECT_THROW(store.Open(file), StoreError);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(store.GetInt("early"), 1);
}

TEST_F(KeyValueStoreTest, OpenReplacesMemoryWithTheFile) {
    {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("saved", 3);
    }
    KeyValueStore store;
    // Unlike a store with memory-only values, one that already has a file may open another,
    // because its values have somewhere to go.
    store.Open(dir / "elsewhere.db");
    store.SetInt("elsewhere", 1);
    store.Open(file);  // flushes and closes the first file, then loads this one
    EXPECT_EQ(store.GetInt("saved"), 3);
    EXPECT_FALSE(store.HasKey("elsewhere"));
    // Going back shows that the switch really saved the first file, and that values from the
    // second did not leak into it.
    store.Open(dir / "elsewhere.db");
    EXPECT_EQ(store.GetInt("elsewhere"), 1);
    EXPECT_FALSE(store.HasKey("saved"));
}

}  // namespace
