// `tessaroo --headless --autoplay N`: a bot plays N classic rounds through
// the whole loop (loading, the tutorial, rounds, revival declined, results,
// home) and reports one JSON line per round.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/services/ServiceTestFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayProgramTest, PlaysTheRoundsAskedForFromANewPlayer) {
    const services_test::TempFolder folder;
    const fs::path& dir = folder.Path();
    const fs::path out = dir / "out.txt";
    const std::string command = std::string("'") + TESSAROO_BINARY +
                                "' --headless --autoplay 3 --seed 4 --data-dir '" +
                                (dir / "data").string() + "' >'" + out.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);

    const std::vector<std::string> lines = Lines(out);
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
    for (const std::string& line : Lines(dir / "data" / "analytics.jsonl")) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("name") == "endpage_classic") ++ends;
        if (event.at("name") == "tutorial_finish") tutorial = true;
    }
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(tutorial) << "a new player's first round goes through the tutorial";
}

}  // namespace
