/*
 * Checks the reader that fills a list of records from a JSON array. It replaces what the list
 * held, matches values by member name and turns bad input into a DataError. Elements are added one
 * at a time, so a failure partway leaves the earlier ones in the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dealing/gameBlockCreatedata.h"
#include "game/util/DataError.h"
#include "game/util/EverJson.h"

using namespace Tessaroo;

TEST(EverJson, ReadsEveryElementByMemberName) {
    // Starts with one default record; a load that appended would end with three elements instead
    // of two.
    std::vector<gameBlockCreatedata> list{gameBlockCreatedata{}};
    std::vector<std::string> printed;
    // The two objects give their members in different orders, so reading by position would mix up
    // the values. The callback receives one line for each element.
    EverJson::LoadDataToList(list,
                             R"([{"blockIDs": [1, 1, 2], "maxScore": 99, "minScore": 0, "ID": 4},
            {"ID": 5, "minScore": 100, "maxScore": -1, "blockIDs": []}])",
                             "pool.json", true,
                             [&](const std::string& line) { printed.push_back(line); });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (gameBlockCreatedata{4, 0, 99, {1, 1, 2}}));
    EXPECT_EQ(list[1], (gameBlockCreatedata{5, 100, -1, {}}));
    EXPECT_EQ(printed.size(), 2u);
}

TEST(EverJson, EmptyArrayGivesAnEmptyList) {
    std::vector<gameBlockCreatedata> list{gameBlockCreatedata{}};
    EverJson::LoadDataToList(list, "[]", "pool.json");
    EXPECT_TRUE(list.empty());
}

TEST(EverJson, ABadElementStopsTheLoadAndKeepsWhatWasRead) {
    std::vector<gameBlockCreatedata> list;
    try {
        EverJson::LoadDataToList(list,
                                 R"([{"ID": 1, "minScore": 0, "maxScore": 5, "blockIDs": [0]},
                                     {"ID": 2, "minScore": "six", "maxScore": 9, "blockIDs": [0]},
                                     {"ID": 3, "minScore": 10, "maxScore": -1, "blockIDs": [0]}])",
                                 "json/ideas1_gameBlockCreatedata.json");
        ADD_FAILURE() << "accepted a bad element";
    } catch (const DataError& e) {
        // Elements count from 0, so the second object, with text for its minScore, is element 1.
        EXPECT_NE(std::string(e.what()).find("json/ideas1_gameBlockCreatedata.json: element 1"),
                  std::string::npos)
            << e.what();
    }
    // The third object is sound but comes after the bad one, so it is not read.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, 1);
}

TEST(EverJson, MalformedTextOrNonArrayRootIsADataError) {
    std::vector<gameBlockCreatedata> list;
    // The object and the 7 are valid JSON and fail only because the root is not an array.
    for (const char* text : {"[{", "{\"ID\": 1}", "7", ""}) {
        EXPECT_THROW(EverJson::LoadDataToList(list, text, "pool.json"), DataError) << text;
    }
}
