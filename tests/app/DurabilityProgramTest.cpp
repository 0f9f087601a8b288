// What a player keeps when the game is killed or stopped: the program run as
// a separate process, stopped from outside, and its store read afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An integer as another process committed it, read without taking part in
// its writes; nothing while the file or the key is not there yet.
std::optional<int> CommittedInt(const fs::path& file, const std::string& key) {
    if (!fs::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?1 AND kind = 0", -1, &read,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(read) == SQLITE_ROW) value = sqlite3_column_int(read, 0);
        }
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return value;
}

struct DurabilityProgramTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("tessaroo-durable-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path store = dir / "data" / "tessaroo.db";
    fs::path output = dir / "output.txt";
    pid_t child = -1;

    void SetUp() override { fs::create_directories(dir / "data"); }
    void TearDown() override {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // Starts the program in the background, its output into `output`; `environment`
    // entries ("NAME=value") are added to the test's own.
    void Start(const std::vector<std::string>& args,
               const std::vector<std::string>& environment = {}) {
        std::vector<std::string> all = {TESSAROO_BINARY, "--data-dir", (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const int fd = ::creat(output.c_str(), 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    // Polls until `ready` holds or the time is up.
    static bool WaitFor(const std::function<bool()>& ready, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (ready()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return ready();
    }

    // The round lines the bot has printed so far.
    std::vector<nlohmann::json> Rounds() const {
        std::vector<nlohmann::json> rounds;
        std::istringstream lines(ReadAll(output));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] != '{') continue;
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_object() && json.contains("round")) rounds.push_back(json);
        }
        return rounds;
    }

    int Stop(int signal) {
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
        return status;
    }

    int RunScript(const std::string& text) const {
        const fs::path script = dir / "resume.txt";
        std::ofstream(script) << text;
        const std::string command = std::string("'") + TESSAROO_BINARY +
                                    "' --headless --data-dir '" + (dir / "data").string() +
                                    "' --script '" + script.string() + "' >'" +
                                    (dir / "resume.log").string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

// A crash (here SIGKILL) after a finished round and a few drops of the next:
// the round counter, the best score and the round in progress are all kept,
// and the next launch resumes that round.
TEST_F(DurabilityProgramTest, AKilledGameKeepsFinishedRoundsAndTheDropsOfTheNext) {
    Start({"--headless", "--autoplay", "20", "--seed", "5", "--set", "NeedGuide=0"});
    ASSERT_TRUE(WaitFor([&] { return !Rounds().empty(); }, 120s)) << ReadAll(output);
    const nlohmann::json first = Rounds().front();
    // The second round has made some drops once its score is in the store.
    ASSERT_TRUE(
        WaitFor([&] { return CommittedInt(store, "ClassicCurScore").value_or(0) > 0; }, 60s))
        << "no drop of the second round reached the store while the game ran";
    ASSERT_TRUE(WIFSIGNALED(Stop(SIGKILL)));

    engine::KeyValueStore kept;
    ASSERT_NO_THROW(kept.Open(store));
    EXPECT_GE(kept.GetInt("roundClassic"), 2);
    EXPECT_GE(kept.GetInt("ClassicBestScore"), first["best"].get<int>());
    const int score = kept.GetInt("ClassicCurScore");
    EXPECT_GT(score, 0);
    EXPECT_EQ(kept.GetString("LastBoardInfo").size(), 127u) << "64 cells, 63 commas";
    kept.Close();

    // The next launch resumes the round where the kill left it.
    EXPECT_EQ(RunScript("wait 1.5\nexpect text Canvas/centerNode/Top/goCurScoreCommon/"
                        "curScoreCommmon \"" +
                        std::to_string(score) + "\"\n"),
              0)
        << ReadAll(dir / "resume.log");
}

// SIGTERM, as a system or a soak script sends it, ends a headless run the way
// closing the window does: the round saves itself, the store is flushed and
// the exit status is 0.
TEST_F(DurabilityProgramTest, SigtermEndsAHeadlessRunAsClosingTheWindowDoes) {
    Start({"--headless", "--autoplay", "1000", "--seed", "8", "--set", "NeedGuide=0"});
    ASSERT_TRUE(WaitFor([&] { return !Rounds().empty(); }, 120s)) << ReadAll(output);
    const int status = Stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);
    const std::size_t rounds = Rounds().size();
    // Flushed and closed: everything is in the file, no log is left beside it.
    EXPECT_FALSE(fs::exists(store.string() + "-wal"));
    engine::KeyValueStore kept;
    ASSERT_NO_THROW(kept.Open(store));
    EXPECT_GE(kept.GetInt("roundClassic"), static_cast<int>(rounds) + 1);
}

// In the window a store that cannot be read no longer stops every launch: it
// is moved aside, kept with the date in its name, and the game starts as a
// new player (headless runs keep refusing it, see ProgramTest).
TEST_F(DurabilityProgramTest, TheWindowSetsAnUnreadableStoreAsideAndStartsAfresh) {
    const std::string garbage = "not a database, a player's file damaged by something else";
    std::ofstream(store, std::ios::binary) << garbage;
    Start({"--size", "360x640"}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(WaitFor([&] { return ReadAll(output).find("kept as") != std::string::npos; }, 30s))
        << ReadAll(output);
    // Long enough for the round to open its door and show the notice.
    std::this_thread::sleep_for(2s);
    const int status = Stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << ReadAll(output);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);
    EXPECT_NE(ReadAll(output).find(store.string()), std::string::npos) << ReadAll(output);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(store.parent_path())) {
        if (entry.path().filename().string().starts_with("tessaroo.db.unreadable-")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), garbage);
    engine::KeyValueStore fresh;
    ASSERT_NO_THROW(fresh.Open(store));
    EXPECT_FALSE(fresh.GetString("LastDate").empty()) << "the new player's first day, kept";
    EXPECT_FALSE(fresh.HasKey("ClassicBestScore"));
}

}  // namespace
