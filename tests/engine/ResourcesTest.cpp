/*
 * Drives one Resources object, rooted at the test data folder, through path lookup, text and JSON
 * loading, and the refusal of bad paths. Each test gets a fresh fixture and so a fresh object,
 * which keeps what one test caches from helping another. Successful lookups are compared as file
 * paths or contents; failures are caught as ResourceError, whose Path() and what() are checked
 * apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/JsonAsset.h"
#include "engine/resources/Resources.h"

namespace {

using engine::ResourceError;
using engine::Resources;
using ::testing::HasSubstr;

struct ResourcesTest : ::testing::Test {
    Resources resources{TESSAROO_TEST_DATA_DIR};
};

TEST_F(ResourcesTest, ResolvesGameStylePathsToFiles) {
    struct Case {
        const char* path;
        const char* file;  // below the root
    };
    const Case cases[] = {
        {"json/fixture_table", "json/fixture_table.json"},
        {"json/fixture_table.json", "json/fixture_table.json"},
        {"./json/fixture_table", "json/fixture_table.json"},
        {"text/fixture_exact.csv", "text/fixture_exact.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both sides are normalised as text, so "./json/fixture_table" matches without regard to
        // the dot. The listed extensions are candidates for a name without one; the .csv path has
        // to come back as it was given.
        EXPECT_EQ(resources.Resolve(c.path, {".json", ".txt"}).lexically_normal(),
                  (resources.Root() / c.file).lexically_normal());
        EXPECT_TRUE(resources.Exists(c.path));
    }
    EXPECT_EQ(resources.LoadText("text/fixture_note"), "hello\n");
    EXPECT_EQ(resources.LoadText("text/fixture_exact.csv"), "a,b\n");
}

TEST_F(ResourcesTest, JsonIsParsedOnceAndCached) {
    const nlohmann::json& first = resources.LoadJson("json/fixture_table");
    EXPECT_EQ(first, nlohmann::json::parse("[1, 2, 3]"));
    // Addresses are compared, not values: a second parse into a new object would be equal and
    // still fail here.
    EXPECT_EQ(&resources.LoadJson("json/fixture_table"), &first);
    EXPECT_THAT(resources.LoadJsonAsset("json/fixture_table").file,
                HasSubstr("json/fixture_table.json"));
}

TEST_F(ResourcesTest, MissingAndMalformedFilesNameThePath) {
    try {
        resources.LoadJson("json/fixture_broken");
        FAIL() << "malformed JSON was accepted";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr("json/fixture_broken.json: expected JSON: "));
        EXPECT_THAT(e.what(), HasSubstr("parse error"));
        EXPECT_THAT(e.Path(), HasSubstr("json/fixture_broken.json"));
    }
    try {
        resources.LoadText("json/fixture_absent");
        FAIL() << "a missing file was read";
    } catch (const ResourceError& e) {
        EXPECT_THAT(e.Path(), HasSubstr("json/fixture_absent"));
        EXPECT_THAT(e.what(), HasSubstr("no such resource"));
    }
    EXPECT_FALSE(resources.Exists("json/fixture_absent"));
}

// Each of these names a real file outside the data folder (tests/CMakeLists.txt,
// this source file) or the system; none may be read.
TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
    // "json/.." climbs no higher than the root folder itself and is refused too, as is the empty
    // path.
    const char* escaping[] = {
        "../CMakeLists", "../engine/ResourcesTest.cpp", "json/../../CMakeLists", "json/..", "..",
        "/etc/hostname", "json\\..\\..\\CMakeLists",    "C:/Windows/win.ini",    "",
    };
    for (const char* path : escaping) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(resources.Exists(path));
        try {
            resources.LoadText(path);
            FAIL() << "read a file outside the resource folder";
        } catch (const ResourceError& e) {
            // The error carries the path exactly as the caller wrote it, not a joined or
            // normalised form.
            EXPECT_EQ(e.Path(), path);
            EXPECT_THAT(e.what(), HasSubstr("inside the resource folder"));
        }
        EXPECT_THROW(resources.LoadJson(path), ResourceError);
    }
}

}  // namespace
