/*
 * Tests a remote config that reads its values from a JSON file, the controller that drives it at
 * start-up, and the parser of the analytics settings. The first two tests read the config's typed
 * getters before and after a fetched set is activated. For the controller, StartUp joins a
 * simulated dependency check, the main thread queue, the config and an event sink that writes to a
 * file. Its tests call SetRemoteConfig, then Run, and afterwards look at the log, the active
 * values and the event file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/AnalyticsEvents.h"
#include "game/services/AnalyticsSettings.h"
#include "game/services/JsonlAnalytics.h"
#include "game/services/LocalRemoteConfig.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/RemoteConfigCtr.h"
#include "game/services/SimulatedDependencyCheck.h"
#include "game/util/DataError.h"
#include "tests/support/TempFolder.h"

namespace {

using Tessaroo::AnalyticsEvents;
using Tessaroo::AnalyticsSettings;
using Tessaroo::JsonlAnalytics;
using Tessaroo::LocalRemoteConfig;
using Tessaroo::MainThreadQueue;
using Tessaroo::RemoteConfigCtr;
using Tessaroo::ServiceLog;
using Tessaroo::SimulatedDependencyCheck;
using FetchStatus = LocalRemoteConfig::FetchStatus;

TEST(LocalRemoteConfigTest, DefaultsUntilActivatedThenTheFetchedValues) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "remote_config.json";
    testsupport::WriteText(
        file, R"({"block_scale_large": false, "base_score": 250, "rotate_show": true})");
    LocalRemoteConfig remote(file);
    remote.SetDefaults(
        {{"block_scale_large", true}, {"block_test", std::string("eday_block_test")}});

    EXPECT_TRUE(remote.GetBool("block_scale_large"));
    EXPECT_EQ(remote.GetString("block_test"), "eday_block_test");
    EXPECT_FALSE(remote.GetBool("new_wood_mode"));  // undeclared: the service's own default
    EXPECT_EQ(remote.GetLong("base_score"), 0);

    // Starts as Pending so that Success can only come from the callback. It is checked straight
    // after Fetch with nothing run in between, so the callback has to be called before Fetch
    // returns.
    FetchStatus seen = FetchStatus::Pending;
    remote.Fetch(0, [&seen](FetchStatus s) { seen = s; });
    EXPECT_EQ(seen, FetchStatus::Success);
    EXPECT_TRUE(remote.GetBool("block_scale_large"));  // fetched is not yet active

    // True because a fetched set was waiting. That set is laid over the defaults, not put in their
    // place: the file's false beats the declared true, while block_test keeps its default.
    EXPECT_TRUE(remote.Activate());
    EXPECT_FALSE(remote.GetBool("block_scale_large"));
    EXPECT_EQ(remote.GetLong("base_score"), 250);
    EXPECT_TRUE(remote.GetBool("rotate_show"));
    EXPECT_EQ(remote.GetString("block_test"), "eday_block_test");  // not in the file: default
    EXPECT_FALSE(remote.Activate());                               // nothing new fetched
    // A value of another kind than asked for answers the service's default.
    EXPECT_EQ(remote.GetString("base_score"), "");
}

TEST(LocalRemoteConfigTest, BadFilesFailNamingThePathAndKeepTheDefaults) {
    testsupport::TempFolder folder;
    // An empty text marks the file that is not written at all. The other three cover cut-off JSON,
    // a root that is not an object, and a value that is itself an object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.json", ""},
        {"broken.json", "{\"block_scale_large\": "},
        {"array.json", "[1, 2]"},
        {"nested.json", R"({"block_test": {"a": 1}})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto file = folder.Path() / name;
        if (!text.empty()) testsupport::WriteText(file, text);
        LocalRemoteConfig remote(file);
        remote.SetDefaults({{"block_scale_large", true}});
        remote.FetchAndActivate();
        EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Failure);
        EXPECT_NE(remote.LastFailureReason().find(file.string()), std::string::npos);
        EXPECT_TRUE(remote.GetBool("block_scale_large"));
    }
}

// The whole start-up: check, release, defaults, fetch, activate.
struct StartUp {
    explicit StartUp(bool succeeds)
        : check(3600, succeeds), remote(folder.Path() / "remote_config.json") {}
    // The order matters: the event is put before the check has ended, so it has to be held, and
    // RunPending then carries out the queued work on this thread. SetRemoteConfig must have tied
    // the events to the controller before this.
    void Run() {
        ctr.Init();
        events.PutEvent("rv", "rv_request", "home_coin");
        check.CompleteNow();  // returns once the result is handed over
        queue.RunPending();
    }
    bool Logged(const std::string& line) const {
        return std::find(errors.begin(), errors.end(), line) != errors.end();
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // sink and the config take paths inside it, and the controller last because it is made from
    // five of the members above.
    testsupport::TempFolder folder;
    std::vector<std::string> errors;
    ServiceLog log{[this](std::string_view t) { errors.emplace_back(t); }, {}};
    // The clock is fixed at 5, which is where "time":5 in the expected event line comes from.
    JsonlAnalytics sink{folder.Path() / JsonlAnalytics::FILE_NAME, [] { return 5; }};
    MainThreadQueue queue;
    SimulatedDependencyCheck check;
    LocalRemoteConfig remote;
    AnalyticsEvents events{sink, {}};
    RemoteConfigCtr ctr{check, remote, events, queue, log};
};

TEST(RemoteConfigCtrTest, SuccessDeclaresDefaultsFetchesAndActivates) {
    StartUp s(true);
    testsupport::WriteText(s.folder.Path() / "remote_config.json",
                           R"({"block_test": "server_value", "no_threeBlock_score": 900})");
    s.events.SetRemoteConfig(&s.ctr);
    s.Run();
    EXPECT_TRUE(s.Logged("featchTask::::Success"));
    EXPECT_TRUE(s.remote.GetBool("block_scale_large"));  // declared default, not in the file
    EXPECT_EQ(s.remote.GetString("block_test"), "server_value");
    EXPECT_EQ(s.remote.GetLong("no_threeBlock_score"), 900);
    EXPECT_EQ(testsupport::ReadLines(s.folder.Path() / JsonlAnalytics::FILE_NAME).size(), 1u);
}

TEST(RemoteConfigCtrTest, FailedFetchStillReleasesTheHeldEvents) {
    StartUp s(true);  // no remote_config.json: the "network" is down
    s.events.SetRemoteConfig(&s.ctr);
    s.Run();
    EXPECT_TRUE(s.Logged("featchTask::::Failure"));
    // The go-ahead for events depends on the check, not on the fetch, so the held event is written
    // although the fetch failed.
    EXPECT_TRUE(s.ctr.isAnalyticsOK());
    EXPECT_TRUE(s.remote.GetBool("block_scale_large"));
    EXPECT_EQ(testsupport::ReadLines(s.folder.Path() / JsonlAnalytics::FILE_NAME),
              std::vector<std::string>{
                  R"({"name":"rv","params":[["rv_request","home_coin"]],"time":5})"});
}

TEST(RemoteConfigCtrTest, FailedCheckDeclaresNothingAndFetchesNothing) {
    StartUp s(false);
    // The file is valid, so the empty answers below are due to the failed check and not to a
    // missing file.
    testsupport::WriteText(s.folder.Path() / "remote_config.json", R"({"block_test": "x"})");
    s.events.SetRemoteConfig(&s.ctr);
    s.Run();
    EXPECT_FALSE(s.Logged("featchTask::::Success"));
    // The other start-up tests get true here. After a failed check not even the defaults are
    // declared.
    EXPECT_FALSE(s.remote.GetBool("block_scale_large"));
    EXPECT_EQ(s.remote.GetString("block_test"), "");
    EXPECT_FALSE(std::filesystem::exists(s.folder.Path() / JsonlAnalytics::FILE_NAME));
}

TEST(AnalyticsSettingsTest, ReadsTheKnobsAndNamesTheFileForAWrongKind) {
    const auto settings =
        AnalyticsSettings::FromJson(nlohmann::json::parse(R"({"storeIdentifier": "com.x.y",
            "analytics": {"dependencyCheckSeconds": 0.25, "dependencyCheckSucceeds": false},
            "attribution": {"devKey": "k"}})"),
                                    "settings.json");
    EXPECT_DOUBLE_EQ(settings.dependencyCheckSeconds, 0.25);
    EXPECT_FALSE(settings.dependencyCheckSucceeds);
    EXPECT_EQ(settings.devKey, "k");
    EXPECT_EQ(settings.storeIdentifier, "com.x.y");

    const auto defaults = AnalyticsSettings::FromJson(nlohmann::json::object(), "settings.json");
    EXPECT_DOUBLE_EQ(defaults.dependencyCheckSeconds, 0.5);
    EXPECT_TRUE(defaults.dependencyCheckSucceeds);

    // All four texts are valid JSON, so parse succeeds and the error has to come from FromJson: a
    // string for a number, an array for an object, a number for a string, an array as the root.
    for (const char* bad : {R"({"analytics": {"dependencyCheckSeconds": "soon"}})",
                            R"({"analytics": []})", R"({"storeIdentifier": 3})", "[]"}) {
        SCOPED_TRACE(bad);
        try {
            AnalyticsSettings::FromJson(nlohmann::json::parse(bad), "settings.json");
            ADD_FAILURE() << "accepted";
        } catch (const Tessaroo::DataError& e) {
            EXPECT_EQ(e.Source(), "settings.json");
        }
    }
}

}  // namespace
