// Steps and expectations a game adds to scenario scripts: the runner hands
// them their words, fails a script with their message, and still reports
// what nobody registered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/scenario/ScenarioHooks.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scenario/ScenarioScript.h"

namespace {

using Args = std::vector<std::string>;

// An app with one step and one expectation that share a tally. Both lambdas capture this, so a
// Hooked has to stay where it was built: a copy's hooks would still write to the first object.
struct Hooked {
    Hooked() {
        auto& hooks = app.Extension<engine::ScenarioHooks>();
        hooks.steps["count"] = [this](const Args& args) -> std::optional<std::string> {
            seen.push_back(args);
            counted += static_cast<int>(args.size());
            return std::nullopt;
        };
        hooks.expectations["counted"] = [this](const Args& args) -> std::optional<std::string> {
            // An empty optional means the step passed; a string is the failure message. The tally
            // is compared as text, so "03" would not match 3.
            if (args.size() == 1 && args[0] == std::to_string(counted)) return std::nullopt;
            return "counted " + std::to_string(counted);
        };
    }
    // The runner is new for each call but the app is not, so hooks and tally carry over.
    std::optional<std::string> Run(const std::string& text) {
        engine::ScenarioRunner runner(app, backend, ".");
        return runner.Run(engine::ScenarioScript::Parse(text, "hooked.txt"));
    }

    engine::App app{engine::AppConfig{}};
    engine::HeadlessBackend backend;
    std::vector<Args> seen;
    int counted = 0;
};

TEST(ScenarioHooksTest, RegisteredStepsAndExpectationsRunWithTheirWords) {
    Hooked h;
    // The quoted words count as one: two arguments, then one more, make 3.
    EXPECT_EQ(h.Run("count a \"b c\"\ncount d\nexpect counted 3\n"), std::nullopt);
    ASSERT_EQ(h.seen.size(), 2u);
    EXPECT_EQ(h.seen[0], (Args{"a", "b c"}));
    EXPECT_EQ(h.seen[1], (Args{"d"}));
    EXPECT_EQ(h.app.GetClock().FrameCount(), 0u) << "a hooked step runs no frame of its own";
}

TEST(ScenarioHooksTest, AFailingHookStopsTheScriptNamingItsLine) {
    Hooked h;
    const auto failure = h.Run("count x\nexpect counted 5\ncount never\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("hooked.txt:2"), std::string::npos) << *failure;
    EXPECT_NE(failure->find("counted 1"), std::string::npos) << *failure;
    EXPECT_EQ(h.seen.size(), 1u) << "the script stops at the failing step";
}

TEST(ScenarioHooksTest, UnregisteredKindsAreStillUnknown) {
    Hooked h;
    EXPECT_NE(h.Run("tally 1\n").value_or("").find("unknown step 'tally'"), std::string::npos);
    // An unregistered expectation is read as a node path, hence the different message. Should the
    // script pass, value_or gives an empty string and the search fails the test.
    EXPECT_NE(h.Run("expect tallied 1\n").value_or("").find("no node at path"), std::string::npos);
}

}  // namespace
