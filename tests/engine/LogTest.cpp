/*
 * Checks the engine log in its two modes: text goes to stderr until Capture is called, and after
 * that it is kept in memory as whole lines. Each test takes the log from its own App.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace {

TEST(LogTest, PrintsUntilCapturedThenKeepsWholeLines) {
    engine::App app{engine::AppConfig{}};
    engine::Log& log = app.Extension<engine::Log>();
    testing::internal::CaptureStderr();
    log.Printf("printed %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "printed 1\n") << "a program still prints";

    log.Capture();
    log.Printf("Animator on %s: no state \"%s\"", "Canvas/Door", "Open");
    log.Write("second");
    EXPECT_EQ(log.Captured(), "Animator on Canvas/Door: no state \"Open\"\nsecond\n");
    log.Capture();
    EXPECT_EQ(log.Captured(), "") << "a new capture starts empty";
}

TEST(LogTest, LinesFromOtherThreadsStayWhole) {
    engine::App app{engine::AppConfig{}};
    engine::Log& log = app.Extension<engine::Log>();
    log.Capture();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) log.Write("writer " + std::to_string(t));
        });
    }
    // Every writer is joined before the lines are read, so 4 threads times 200 writes must give
    // exactly 800.
    for (auto& w : writers) w.join();
    const auto lines = log.CapturedLines();
    ASSERT_EQ(lines.size(), 800u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("writer ", 0), 0u) << line;
}

}  // namespace
