// Same binary, same flags, same seed: the same game. A seeded headless run is
// repeated and everything it leaves behind is compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/StoreDump.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Leftovers {
    std::string out, analytics, store;
};

Leftovers Autoplay(const fs::path& dir, int seed) {
    const fs::path data = dir / "data";
    const testsupport::Outcome run = testsupport::Run(
        testsupport::Command("--headless --autoplay 3 --seed " + std::to_string(seed) +
                             " --now 2026-12-25T09:00 --data-dir " + testsupport::Quoted(data))
            .StdoutOnly(),
        dir);
    EXPECT_EQ(run.status, 0) << "seed " << seed;
    return {run.output, testsupport::ReadAll(data / "analytics.jsonl"),
            engine::DumpStore(data / "tessaroo.db").value_or("cannot open")};
}

class DeterminismProgramTest : public testing::TestWithParam<int> {};

TEST_P(DeterminismProgramTest, TwoRunsOfOneSeedLeaveTheSameOutputAnalyticsAndStore) {
    const testsupport::TempFolder first, second;
    const Leftovers a = Autoplay(first.Path(), GetParam());
    const Leftovers b = Autoplay(second.Path(), GetParam());
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.analytics, b.analytics);
    EXPECT_EQ(a.store, b.store);

    std::size_t ends = 0;
    for (std::size_t at = a.analytics.find("\"endpage_classic\""); at != std::string::npos;
         at = a.analytics.find("\"endpage_classic\"", at + 1)) {
        ++ends;
    }
    EXPECT_EQ(ends, 3u) << "every round reports its end";
    EXPECT_NE(a.store.find("BestScore"), std::string::npos) << a.store;
}

#ifdef TESSAROO_SANITIZED
// Under the sanitizers a run is twenty times slower: two seeds prove the same there.
INSTANTIATE_TEST_SUITE_P(TenSeeds, DeterminismProgramTest, testing::Range(1, 3));
#else
INSTANTIATE_TEST_SUITE_P(TenSeeds, DeterminismProgramTest, testing::Range(1, 11));
#endif

}  // namespace
