/*
 * Checks that a store identifier becomes a market link and reaches the platform's URL opener, and
 * that a bad identifier or a failing handler is reported in the return value. The link test calls
 * StorePage::Link directly, while the page tests go through a ShellWorld whose opened list shows
 * which URLs got through. The opener is an extension of the app, so the last test can take its
 * handler away and see that failure come back out of StorePage::Open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/os/UrlOpener.h"
#include "game/shell/StorePage.h"
#include "tests/support/ShellWorld.h"

namespace {

using shelltest::ShellWorld;
using shelltest::WorldOptions;
using Tessaroo::StorePage;

TEST(StorePageTest, BuildsTheLinkOnlyForAPlainIdentifier) {
    EXPECT_EQ(StorePage::Link("com.tessaroo.woodblocks"),
              std::optional<std::string>("market://details?id=com.tessaroo.woodblocks"));
    EXPECT_EQ(StorePage::Link("Com_Wood.Blocks2"),
              std::optional<std::string>("market://details?id=Com_Wood.Blocks2"));
    // Apart from the empty string, each entry holds at least one character other than an ASCII
    // letter, digit, dot or underscore. An ampersand let through would add a second parameter to
    // the link's query.
    for (const char* bad :
         {"", "com.tessaroo&referrer=x", "com.tessaroo/../x", "com tessaroo", "com.tessaroo\n",
          "market://details?id=x", "com.t\xc3\xa9ssaroo", "com-tessaroo", "id;rm"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(StorePage::Link(bad), std::nullopt);
    }
}

TEST(StorePageTest, OpensTheSettingsPageThroughThePlatform) {
    ShellWorld world;
    EXPECT_TRUE(StorePage::Open(world.app));
    EXPECT_EQ(world.opened,
              (std::vector<std::string>{"market://details?id=com.tessaroo.woodblocks"}));
}

TEST(StorePageTest, AnUnusableIdentifierIsRefusedNamingTheSettingsFile) {
    struct Case {
        // Raw JSON text, so the quotes belong to the value: a quoted empty string is text that
        // gets refused, while 42 fails earlier for not being text.
        std::optional<std::string> json;
        const char* says;
    };
    for (const Case& c : {Case{R"("com.evil?id=x")", "refused"}, Case{R"("")", "refused"},
                          Case{"42", "expected the store identifier as text"},
                          Case{std::nullopt, "expected the store identifier as text"}}) {
        SCOPED_TRACE(c.json.value_or("(missing)"));
        WorldOptions options;
        options.storeIdentifierJson = c.json;
        options.analytics = false;
        ShellWorld world(options);
        // Capturing starts before Open so that the message Open logs can be read back below.
        world.app.Extension<engine::Log>().Capture();
        EXPECT_FALSE(StorePage::Open(world.app));
        const std::string err = world.app.Extension<engine::Log>().Captured();
        EXPECT_TRUE(world.opened.empty());
        EXPECT_NE(err.find("settings.json: storeIdentifier"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(err.find("evil"), std::string::npos) << "the refused value is not echoed";
    }
}

TEST(StorePageTest, APlatformThatCannotOpenIsAFailureNotACrash) {
    engine::UrlOpener opener;
    EXPECT_FALSE(opener.HasHandler());
    EXPECT_FALSE(opener.Open("market://details?id=a"));
    // An exception from the handler has to come back as false, just like a handler that returns
    // false.
    opener.SetHandler([](std::string_view) -> bool { throw std::runtime_error("no store"); });
    EXPECT_FALSE(opener.Open("market://details?id=a"));
    opener.SetHandler([](std::string_view) { return false; });
    EXPECT_FALSE(opener.Open("market://details?id=a"));
    std::string seen;
    opener.SetHandler([&seen](std::string_view url) {
        seen = url;
        return true;
    });
    EXPECT_TRUE(opener.Open("market://details?id=a"));
    EXPECT_EQ(seen, "market://details?id=a");

    ShellWorld world;
    world.app.Extension<engine::UrlOpener>().SetHandler({});
    EXPECT_FALSE(StorePage::Open(world.app));
}

}  // namespace
