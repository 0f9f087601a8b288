// Same binary, same flags, same seed: the same game. A seeded headless run is
// repeated and everything it leaves behind is compared.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Every table of the store, rows in key order, as text.
std::string DumpStore(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + file.string();
    }
    std::string dump;
    auto each = [&](const std::string& sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    std::vector<std::string> tables;
    each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt* s) {
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    });
    for (const std::string& table : tables) {
        dump += "[" + table + "]\n";
        each("SELECT * FROM \"" + table + "\" ORDER BY 1", [&](sqlite3_stmt* s) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const unsigned char* text = sqlite3_column_text(s, c);
                dump +=
                    (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            dump += "\n";
        });
    }
    sqlite3_close(db);
    return dump;
}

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
            DumpStore(data / "tessaroo.db")};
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

INSTANTIATE_TEST_SUITE_P(TenSeeds, DeterminismProgramTest, testing::Range(1, 11));

}  // namespace
