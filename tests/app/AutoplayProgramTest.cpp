// `tessaroo --headless --autoplay N`: a bot plays N rounds through
// the whole loop (loading, the tutorial, rounds, revival declined, results,
// home) and reports one JSON line per round.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The bot's standard output, a line a round, after a run that exited 0.
std::vector<std::string> Autoplay(const std::string& args, const fs::path& dir) {
    const testsupport::Outcome run =
        testsupport::Run(testsupport::Command("--headless " + args + " --data-dir " +
                                              testsupport::Quoted(dir / "data"))
                             .StdoutOnly(),
                         dir);
    // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns the lines.
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines;
    std::istringstream out(run.output);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayProgramTest, PlaysTheRoundsAskedForFromANewPlayer) {
    // The empty data folder is what makes this a new player, which the tutorial check at the end
    // depends on.
    const testsupport::TempFolder folder;
    const fs::path& dir = folder.Path();
    const std::vector<std::string> lines = Autoplay("--autoplay 3 --seed 4", dir);
    // Fatal, so the loop below runs only over the three lines it expects.
    ASSERT_EQ(lines.size(), 3u) << "one line per round, nothing else on standard output";
    int best = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json round = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(round.at("round"), static_cast<int>(i) + 1);
        EXPECT_EQ(round.at("scene"), "Home") << "each round ends back on the home screen";
        EXPECT_GT(round.at("drops").get<int>(), 0);
        const int score = round.at("score").get<int>();
        // The reported best must follow this running maximum after every round: scores of 100, 80
        // and 150 call for bests of 100, 100 and 150.
        best = std::max(best, score);
        EXPECT_EQ(round.at("best").get<int>(), best) << "the best keeps the highest score";
    }
    int ends = 0;
    bool tutorial = false;
    // The analytics file is a second record of the same session, one JSON object per line, so the
    // rounds printed by the bot are checked against the events the game logged.
    for (const std::string& line : testsupport::ReadLines(dir / "data" / "analytics.jsonl")) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("name") == "endpage_classic") ++ends;
        if (event.at("name") == "tutorial_finish") tutorial = true;
    }
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(tutorial) << "a new player's first round goes through the tutorial";
}

// --mode challenge: the bot goes home from the launch's round, presses DAILY,
// plays the calendar's chosen day and reports whether the day was won.
TEST(AutoplayProgramTest, ChallengeRoundsThroughTheCalendar) {
    const testsupport::TempFolder folder;
    const fs::path& dir = folder.Path();
    // The fixed --now gives the calendar the same date whenever the test runs, and the seed does
    // the same for the draws.
    const std::vector<std::string> lines =
        Autoplay("--autoplay 3 --mode challenge --seed 4 --now 2026-12-25T10:00", dir);
    ASSERT_EQ(lines.size(), 3u);
    int won = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json round = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(round.at("round"), static_cast<int>(i) + 1);
        EXPECT_EQ(round.at("scene"), "Home");
        EXPECT_GT(round.at("drops").get<int>(), 0);
        // The flag and the score must agree both ways: 600 is a win, 599 is not.
        EXPECT_EQ(round.at("won").get<bool>(), round.at("score").get<int>() >= 600);
        won += round.at("won").get<bool>();
    }
    int enters = 0, wins = 0, fails = 0;
    for (const std::string& line : testsupport::ReadLines(dir / "data" / "analytics.jsonl")) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const std::string name = event.at("name");
        // Each comparison adds 0 or 1, and since the names differ, a line raises at most one of
        // the three counters.
        enters += name == "challenge_enter";
        wins += name == "challenge_win";
        fails += name == "challenge_fail";
        EXPECT_NE(name, "endpage_classic") << "no classic round was played to its end";
    }
    EXPECT_EQ(enters, 3) << "every round started from the calendar";
    // Wins in the log must match those the bot reported, and the remaining rounds must be fails:
    // with won at 2, two challenge_win events and one challenge_fail.
    EXPECT_EQ(wins, won);
    EXPECT_EQ(fails, 3 - won);
}

TEST(AutoplayProgramTest, ModeNeedsAutoplayAndAKnownName) {
    const testsupport::TempFolder folder;
    for (const char* args :
         {"--headless --mode challenge", "--headless --autoplay 1 --mode daily"}) {
        // The first command line gives a mode without autoplay, the second gives autoplay with an
        // unknown mode. Both must exit non-zero and mention --mode, so the player of the command
        // line learns which flag was refused.
        const testsupport::Outcome run =
            testsupport::Run(testsupport::Command(args), folder.Path());
        EXPECT_NE(run.status, 0) << args;
        EXPECT_NE(run.output.find("--mode"), std::string::npos) << run.output;
    }
}

}  // namespace
