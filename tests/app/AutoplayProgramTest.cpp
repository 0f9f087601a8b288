// `tessaroo --headless --autoplay N`: a bot plays N classic rounds through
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

TEST(AutoplayProgramTest, PlaysTheRoundsAskedForFromANewPlayer) {
    const testsupport::TempFolder folder;
    const fs::path& dir = folder.Path();
    const testsupport::Outcome run =
        testsupport::Run(testsupport::Command("--headless --autoplay 3 --seed 4 --data-dir " +
                                              testsupport::Quoted(dir / "data"))
                             .StdoutOnly(),
                         dir);
    ASSERT_EQ(run.status, 0);

    std::vector<std::string> lines;
    std::istringstream out(run.output);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << "one line per round, nothing else on standard output";
    int best = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json round = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(round.at("round"), static_cast<int>(i) + 1);
        EXPECT_EQ(round.at("scene"), "Home") << "each round ends back on the home screen";
        EXPECT_GT(round.at("drops").get<int>(), 0);
        const int score = round.at("score").get<int>();
        best = std::max(best, score);
        EXPECT_EQ(round.at("best").get<int>(), best) << "the best keeps the highest score";
    }
    int ends = 0;
    bool tutorial = false;
    for (const std::string& line : testsupport::ReadLines(dir / "data" / "analytics.jsonl")) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("name") == "endpage_classic") ++ends;
        if (event.at("name") == "tutorial_finish") tutorial = true;
    }
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(tutorial) << "a new player's first round goes through the tutorial";
}

}  // namespace
