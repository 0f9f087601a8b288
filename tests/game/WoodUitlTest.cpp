/*
 * Checks the helpers that work on plain values and containers, so no App is built. Text helpers
 * run through tables of cases, each printing its input on failure. The container helpers change
 * their argument in place, so the test looks at the list or map afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/util/EverExtensions.h"
#include "game/util/WoodUitl.h"

using namespace Tessaroo;

TEST(WoodUitl, TimeTextShowsMinutesAndSeconds) {
    // Fractions are cut, not rounded: 59.99 gives 00:59. Whole hours drop out, so 3661 s, which is
    // 61 min 1 s, reads 01:01.
    const std::vector<std::pair<double, std::string>> cases = {
        {119, "01:59"}, {0.4, "00:00"},  {0, "00:00"},    {59.99, "00:59"},
        {60, "01:00"},  {3661, "01:01"}, {3599, "59:59"}, {120, "02:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(WoodUitl::GetTimeStrBySecond(seconds), text) << seconds;
    }
}

TEST(WoodUitl, SameDateComparesThreeNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Parts compare as numbers, so 03 equals 3. With fewer than three parts, or a part that is no
    // number, a date doesn't even match itself; a fourth part is ignored.
    const std::vector<Case> cases = {
        {"3/7/2021", "03/07/2021", true}, {"3/7/2021", "3/7/2021", true},
        {"3/7/2021", "7/3/2021", false},  {"3/7", "3/7", false},
        {"3/7/2021", "3/7/2022", false},  {"", "", false},
        {"a/7/2021", "a/7/2021", false},  {"12/31/2020/x", "12/31/2020", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WoodUitl::IsSameDate(c.a, c.b), c.same) << c.a << " vs " << c.b;
    }
}

TEST(WoodUitl, BinaryReverse) {
    EXPECT_EQ(WoodUitl::BinaryReverse("0102"), "2010");
    EXPECT_EQ(WoodUitl::BinaryReverse(""), "");
}

TEST(EverExtensions, RemoveListTakesFirstOccurrencesOnly) {
    std::vector<int> list{1, 2, 2, 3, 2};
    // Each entry removes at most one element: the two 2s take the second and third elements, the
    // last 2 stays, and the absent 9 is ignored.
    EverExtensions::EverRemoveList(list, {2, 2, 9});
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2}));
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    EXPECT_TRUE(EverExtensions::IsNullOrEmpty<std::vector<int>>(nullptr));
    EXPECT_FALSE(EverExtensions::IsNullOrEmpty(&list));

    std::map<std::string, int> dictionary;
    EverExtensions::Set(dictionary, std::string("a"), 1);
    EverExtensions::Set(dictionary, std::string("a"), 2);
    EXPECT_EQ(EverExtensions::Get(dictionary, std::string("a")), 2);
    EXPECT_EQ(EverExtensions::Get(dictionary, std::string("b")), 0);
}
