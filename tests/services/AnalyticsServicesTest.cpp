/*
 * These tests run the analytics services as one unit inside an App: attribution, the event file
 * and the remote settings, released by a dependency check that finishes on a worker thread. Events
 * put before the check is done are held, and frames of the app carry the worker's result to the
 * main thread, where they are written out. The cases also check that the developer key leaks
 * nowhere, that there is one instance per app, and that shutdown does not wait for a pending
 * check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "game/services/AnalyticsServices.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::AnalyticsParams;
using Tessaroo::AnalyticsServices;
using Tessaroo::AnalyticsSettings;
using Tessaroo::JsonlAnalytics;
using Tessaroo::ServiceLog;

// Distinctive enough for a plain substring search to reveal a leak in the output, the log lines or
// the files.
constexpr const char* DEV_KEY = "Zq7Lm2Xv9Rt4Bn6Wc8Pk3J";

engine::AppConfig Config() {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    return config;
}

// Frames on the virtual clock until the worker's hand-over has run (bounded in real time).
int FramesUntil(engine::App& app, const std::function<bool()>& done) {
    // The limit is in real time because the worker is a real thread; the app's own clock moves by
    // 1/60 s per pass however long that takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    // Also ends at the deadline without `done` being true, so the caller has to check its
    // condition again.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        app.Frame(1.0 / 60.0);
        ++frames;
    }
    return frames;
}

TEST(AnalyticsServicesTest, TheFrameLoopReleasesHeldEventsAndTheKeyIsNeverWritten) {
    testsupport::TempFolder folder;
    engine::App app(Config());
    std::vector<std::string> lines;
    ServiceLog log;
    log.error = [&lines](std::string_view t) { lines.emplace_back(t); };
    // Both levels feed one list, so the search for the key covers debug lines too.
    log.debug = [&lines](std::string_view t) { lines.emplace_back(t); };  // debug switch on
    AnalyticsSettings settings;
    settings.dependencyCheckSeconds = 0.02;
    settings.devKey = DEV_KEY;
    settings.storeIdentifier = "com.tessaroo.test";
    // Written before the services exist, so the file is in place when the remote values are
    // fetched.
    testsupport::WriteText(folder.Path() / AnalyticsServices::REMOTE_CONFIG_FILE,
                           R"({"block_scale_large": false})");

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        // The inner block destroys the services before output and files are searched, so what they
        // write while shutting down is covered as well.
        AnalyticsServices services(app, folder.Path(), settings, log);
        services.StartAttribution();
        EXPECT_TRUE(services.Attribution().IsStarted());
        EXPECT_EQ(services.Attribution().AppId(), "com.tessaroo.test");
        services.Events().PutEvent("rv", "rv_request", "home_coin");
        services.InitRemoteConfig();
        // One event is put before the check starts and one while it is pending. Both must come out
        // in that order, ahead of the one put after the check.
        services.Events().PutEvent("rv", "rv_click", "home_coin");
        app.Frame(1.0 / 60.0);
        FramesUntil(app, [&] { return services.RemoteConfig().isAnalyticsOK(); });
        ASSERT_TRUE(services.RemoteConfig().isAnalyticsOK());
        // This form with a parameter list is not held, so it may be put only once analytics are
        // ready.
        services.Events().PutEvent("coin_get",
                                   AnalyticsParams{{"type", "home_coin"}, {"value", "50"}});
        EXPECT_FALSE(services.RemoteValues().GetBool("block_scale_large"));

        const auto written = testsupport::ReadLines(folder.Path() / JsonlAnalytics::FILE_NAME);
        ASSERT_EQ(written.size(), 3u);
        EXPECT_NE(written[0].find("rv_request"), std::string::npos);
        EXPECT_NE(written[1].find("rv_click"), std::string::npos);
        // Parameters are stored as pairs of texts, so the number 50 appears in quotes.
        EXPECT_NE(written[2].find(R"(["value","50"])"), std::string::npos);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(out.find(DEV_KEY), std::string::npos);
    EXPECT_EQ(err.find(DEV_KEY), std::string::npos);
    bool mentionsStart = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(DEV_KEY), std::string::npos) << line;
        mentionsStart |= line.find("attribution started") != std::string::npos;
    }
    // Without this the searches for the key could pass simply because nothing was logged.
    EXPECT_TRUE(mentionsStart);  // the log was listening
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        EXPECT_EQ(testsupport::ReadAll(entry.path()).find(DEV_KEY), std::string::npos)
            << entry.path();
    }
}

TEST(AnalyticsServicesTest, CreateReadsTheSettingsResourceOnceForTheApp) {
    testsupport::TempFolder folder;
    engine::App app(Config());
    EXPECT_EQ(AnalyticsServices::Find(app), nullptr);
    AnalyticsServices& made = AnalyticsServices::Create(app, folder.Path());
    // Comparing addresses shows that a second Create returns the existing instance instead of
    // building another.
    EXPECT_EQ(&AnalyticsServices::Create(app, folder.Path()), &made);
    EXPECT_EQ(AnalyticsServices::Find(app), &made);
    made.StartAttribution();
    // The id comes from the shipped settings file, as no settings are passed in here.
    EXPECT_EQ(made.Attribution().AppId(), "com.tessaroo.woodblocks");
    // InitRemoteConfig was not called, so no check has run and analytics stay off.
    EXPECT_FALSE(made.RemoteConfig().isAnalyticsOK());
}

TEST(AnalyticsServicesTest, EndingWhileTheCheckWaitsIsPromptAndSendsNothing) {
    testsupport::TempFolder folder;
    // Taken outside the block, so the measured time includes the destructors.
    const auto start = std::chrono::steady_clock::now();
    {
        engine::App app(Config());
        AnalyticsSettings settings;
        // An hour on the check: a destructor that waited for it to run out would break the 5 s
        // limit below.
        settings.dependencyCheckSeconds = 3600;
        AnalyticsServices services(app, folder.Path(), settings, {});
        services.InitRemoteConfig();
        services.Events().PutEvent("rv", "rv_request", "home_coin");
        app.Frame(1.0 / 60.0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The file is created by the first event sent, so its absence shows that the held event was
    // dropped and not flushed at shutdown.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / JsonlAnalytics::FILE_NAME));
}

}  // namespace
