/*
 * Covers the player's saved values: UserData loads them from the engine's key-value store in Init,
 * serves reads from its own copy and writes changes through to the store. Three tables, FLAGS,
 * INTS and TEXTS, pair a store key with its getter, setter and load rules, and loops run the same
 * checks over them. A relaunch is played by a second UserData on the same App. DailyReset works on
 * top of UserData, comparing the stored last date with the App's clock to clear the day's
 * counters. Since Init does the loading, tests seed the store before calling it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/DailyReset.h"
#include "game/playerdata/DateText.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"

namespace {

using Tessaroo::DailyReset;
using Tessaroo::DateText;
using Tessaroo::LocalConfig;
using Tessaroo::UserData;
using Tessaroo::WoodConfig;

// One boolean key with pointers to the UserData methods that read and set it. With
// writesOnlyOnChange set, storing the value already held must leave the store untouched.
struct FlagKey {
    std::string_view key;
    bool defaultValue;
    bool (UserData::*get)() const;
    void (UserData::*set)(bool);
    bool writesOnlyOnChange;
};

// Key and method names differ in places, such as IsVideoShowed with ReviveShowed and RemoveAD with
// HasRemoveAD. The key text is what a save contains, so renaming a key would orphan the value
// saved under it.
const std::vector<FlagKey> FLAGS = {
    {"SoundEnable", true, &UserData::SoundEnable, &UserData::SetSoundEnable, true},
    {"MusicEnable", true, &UserData::MusicEnable, &UserData::SetMusicEnable, true},
    {"HasRate", false, &UserData::HasRate, &UserData::SetHasRate, true},
    {"IsVideoShowed", false, &UserData::ReviveShowed, &UserData::SetReviveShowed, true},
    {"NeedGuide", true, &UserData::NeedGuide, &UserData::SetNeedGuide, true},
    {"OpenTempBox", true, &UserData::OpenTempBox, &UserData::SetOpenTempBox, true},
    {"HasPay", false, &UserData::HasPay, &UserData::SetHasPay, false},
    {"RemoveAD", false, &UserData::HasRemoveAD, &UserData::SetHasRemoveAD, true},
    {"HasDate", false, &UserData::HasDate, &UserData::SetHasDate, false},
    {"HasDateGuide", false, &UserData::HasDateGuide, &UserData::SetHasDateGuide, false},
};

// The smallest 32-bit value doubles as the mark for keys that take negative numbers. The range
// test must skip them, as lowest - 1 would overflow.
constexpr std::int32_t NO_LOWER_LIMIT = std::numeric_limits<std::int32_t>::min();

// One integer key. A stored number below lowest is not accepted and loads as defaultValue.
struct IntKey {
    std::string_view key;
    std::int32_t defaultValue;
    std::int32_t (UserData::*get)() const;
    void (UserData::*set)(std::int32_t);
    std::int32_t lowest;
    bool writesOnlyOnChange;
};

// LastGold shows 300 only because Gold also loads as 300 when absent; its real fallback is the
// loaded Gold.
const std::vector<IntKey> INTS = {
    {"ClassicBestScore", 0, &UserData::ClassicBestScore, &UserData::SetClassicBestScore, 0, true},
    {"ClassicCurScore", 0, &UserData::ClassicCurScore, &UserData::SetClassicCurScore, 0, false},
    {"TodayPlayCount", 0, &UserData::TodayPlayCount, &UserData::SetTodayPlayCount, 0, false},
    {"TodayAutoCount", 0, &UserData::TodayAutoCount, &UserData::SetTodayAutoCount, 0, false},
    {"TodayPlayScore", 0, &UserData::TodayPlayScore, &UserData::SetTodayPlayScore, 0, false},
    {"Gold", 300, &UserData::Gold, &UserData::SetGold, NO_LOWER_LIMIT, false},
    {"ProRotate", 0, &UserData::ProRotate, &UserData::SetProRotate, 0, false},
    {"TodayFreeSpinNum", 1, &UserData::TodayFreeSpinNum, &UserData::SetTodayFreeSpinNum, 0, true},
    {"ChallengeFinishNum", 0, &UserData::ChallengeFinishNum, &UserData::SetChallengeFinishNum, 0,
     false},
    {"roundClassic", 1, &UserData::RoundClassic, &UserData::SetRoundClassic, 1, false},
    {"roundChallengeSuc", 1, &UserData::RoundChallengeSuc, &UserData::SetRoundChallengeSuc, 1,
     false},
    {"ClassicBestScoreToday", 100, &UserData::ClassicBestScoreToday,
     &UserData::SetClassicBestScoreToday, 0, false},
    {"LastGold", 300, &UserData::LastGold, &UserData::SetLastGold, NO_LOWER_LIMIT, false},
};

// One text key. isDate marks texts that Init keeps only when they split into three numbers.
struct TextKey {
    std::string_view key;
    const std::string& (UserData::*get)() const;
    void (UserData::*set)(std::string_view);  // null: loaded only
    bool isDate;
    bool writesOnlyOnChange;
};

const std::vector<TextKey> TEXTS = {
    {"LastBoardInfo", &UserData::LastBoardInfo, &UserData::SetLastBoardInfo, false, false},
    {"LastBlocksInfo", &UserData::LastBlocksInfo, &UserData::SetLastBlocksInfo, false, false},
    {"LastDate", &UserData::LastDate, &UserData::SetLastDate, true, false},
    {"TrophyFirstDay", &UserData::TrophyFirstDay, &UserData::SetTrophyFirstDay, true, true},
    {"LastPlaySpinByAD", &UserData::LastPlaySpinByAD, nullptr, false, false},
    {"LastLookADHome", &UserData::LastLookADHome, &UserData::SetLastLookADHome, false, false},
    {"LastWoodColorInfo", &UserData::LastWoodColorInfo, &UserData::SetLastWoodColorInfo, false,
     false},
    {"LastStarBoardInfo", &UserData::LastStarBoardInfo, &UserData::SetLastStarBoardInfo, false,
     false},
};

class UserDataTest : public ::testing::Test {
protected:
    // A second launch on the same store.
    UserData Relaunch() {
        // Built on the same App and config, so it sees what the first object wrote to the store.
        // Its Init also sets the challenge values in the shared config again.
        UserData again(app, config);
        again.Init();
        return again;
    }

    // Order matters: data is built from app and config, and store is a reference obtained from
    // app, so these must be declared first. Init is left to the tests, which may seed the store
    // beforehand.
    engine::App app{engine::AppConfig{}};
    engine::KeyValueStore& store = app.Store();
    WoodConfig config;
    UserData data{app, config};
};

TEST_F(UserDataTest, FreshInstallReadsEveryDefaultAndWritesNothing) {
    data.Init();
    for (const FlagKey& f : FLAGS) {
        SCOPED_TRACE(f.key);
        EXPECT_EQ((data.*f.get)(), f.defaultValue);
        // Handing out a default must not create the key, or the next launch would take the default
        // for a saved value.
        EXPECT_FALSE(store.HasKey(f.key));
    }
    for (const IntKey& i : INTS) {
        SCOPED_TRACE(i.key);
        EXPECT_EQ((data.*i.get)(), i.defaultValue);
        EXPECT_FALSE(store.HasKey(i.key));
    }
    for (const TextKey& t : TEXTS) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ((data.*t.get)(), "");
        EXPECT_FALSE(store.HasKey(t.key));
    }
    EXPECT_FALSE(store.HasKey(LocalConfig::CLASSIC_BEST_SCORE_SUBMIT));
    EXPECT_TRUE(data.NeedShowGuide());
}

TEST_F(UserDataTest, LastGoldDefaultsToTheLoadedGold) {
    // With 1234 stored as Gold and no LastGold key, LastGold takes 1234 and not 300; once its own
    // key holds 7, that value wins.
    store.SetInt("Gold", 1234);
    data.Init();
    EXPECT_EQ(data.LastGold(), 1234);
    store.SetInt("LastGold", 7);
    EXPECT_EQ(Relaunch().LastGold(), 7);
}

TEST_F(UserDataTest, OnlyTheIntegerOneReadsAsTrueAndATextAsTheDefault) {
    // Lies outside the 1 and 0 that the true and false in the table convert to, so one int can
    // carry three outcomes.
    constexpr int DEFAULT = -1;
    struct Stored {
        const char* name;
        void (*put)(engine::KeyValueStore&, std::string_view);
        int reads;  // 1 true, 0 false, DEFAULT the key's default
    };
    const std::vector<Stored> cases = {
        {"1", [](engine::KeyValueStore& s, std::string_view k) { s.SetInt(k, 1); }, true},
        {"0", [](engine::KeyValueStore& s, std::string_view k) { s.SetInt(k, 0); }, false},
        {"2", [](engine::KeyValueStore& s, std::string_view k) { s.SetInt(k, 2); }, false},
        {"-1", [](engine::KeyValueStore& s, std::string_view k) { s.SetInt(k, -1); }, false},
        {"max",
         [](engine::KeyValueStore& s, std::string_view k) {
             s.SetInt(k, std::numeric_limits<std::int32_t>::max());
         },
         false},
        {"text 1", [](engine::KeyValueStore& s, std::string_view k) { s.SetString(k, "1"); },
         DEFAULT},
        {"text true", [](engine::KeyValueStore& s, std::string_view k) { s.SetString(k, "true"); },
         DEFAULT},
    };
    for (const FlagKey& f : FLAGS) {
        for (const Stored& c : cases) {
            SCOPED_TRACE(std::string(f.key) + " holding " + c.name);
            store.DeleteAll();
            c.put(store, f.key);
            data.Init();
            // A stored 2 reads as false even for SoundEnable, whose default is true, while a
            // stored text falls back to that default.
            EXPECT_EQ((data.*f.get)(), c.reads == DEFAULT ? f.defaultValue : c.reads == 1);
        }
    }
}

TEST_F(UserDataTest, FlagsWriteThroughAsOneAndZero) {
    data.Init();
    // The opposite of the default is set first, because setters that write only on change would
    // otherwise store nothing.
    for (const FlagKey& f : FLAGS) {
        SCOPED_TRACE(f.key);
        (data.*f.set)(!f.defaultValue);
        EXPECT_EQ((data.*f.get)(), !f.defaultValue);
        // 99 is returned when the key is absent, so it tells a missing write from a stored 0 or 1.
        EXPECT_EQ(store.GetInt(f.key, 99), f.defaultValue ? 0 : 1);
        EXPECT_EQ((Relaunch().*f.get)(), !f.defaultValue);
        (data.*f.set)(f.defaultValue);
        EXPECT_EQ(store.GetInt(f.key, 99), f.defaultValue ? 1 : 0);
        EXPECT_EQ((Relaunch().*f.get)(), f.defaultValue);
    }
}

TEST_F(UserDataTest, UnchangedValuesAreWrittenOnlyWhereEveryWriteCounts) {
    data.Init();
    // The setters in these loops get the value just loaded, so a key may exist afterwards only if
    // its setter writes unconditionally.
    for (const FlagKey& f : FLAGS) {
        SCOPED_TRACE(f.key);
        (data.*f.set)(f.defaultValue);
        EXPECT_EQ(store.HasKey(f.key), !f.writesOnlyOnChange);
    }
    for (const IntKey& i : INTS) {
        SCOPED_TRACE(i.key);
        (data.*i.set)(i.defaultValue);
        EXPECT_EQ(store.HasKey(i.key), !i.writesOnlyOnChange);
    }
    for (const TextKey& t : TEXTS) {
        if (!t.set) continue;
        SCOPED_TRACE(t.key);
        (data.*t.set)("");
        EXPECT_EQ(store.HasKey(t.key), !t.writesOnlyOnChange);
    }
}

TEST_F(UserDataTest, ValuesWriteThroughAndSurviveARelaunch) {
    data.Init();
    // Each integer key gets its own number from 4001 on, so two mixed-up keys would show. The
    // numbers also exceed the lowest limits and the best score of 0, which SetClassicBestScore can
    // only raise.
    std::int32_t value = 4000;
    for (const IntKey& i : INTS) {
        SCOPED_TRACE(i.key);
        ++value;
        (data.*i.set)(value);
        EXPECT_EQ((data.*i.get)(), value);
        EXPECT_EQ(store.GetInt(i.key, -99), value);
        EXPECT_EQ((Relaunch().*i.get)(), value);
    }
    for (const TextKey& t : TEXTS) {
        if (!t.set) continue;
        SCOPED_TRACE(t.key);
        const std::string text = t.isDate ? "12/31/2025" : std::string(t.key) + " text";
        (data.*t.set)(text);
        EXPECT_EQ((data.*t.get)(), text);
        EXPECT_EQ(store.GetString(t.key, "absent"), text);
        EXPECT_EQ((Relaunch().*t.get)(), text);
    }
}

TEST_F(UserDataTest, LoadedOnlySpinTimeIsRead) {
    store.SetString("LastPlaySpinByAD", "5/3/2024 10:00:00");
    data.Init();
    EXPECT_EQ(data.LastPlaySpinByAD(), "5/3/2024 10:00:00");
}

TEST_F(UserDataTest, ForeignIntegersReadAsTheDefault) {
    for (const IntKey& i : INTS) {
        SCOPED_TRACE(i.key);
        store.DeleteAll();
        store.SetString(i.key, "12");  // an older save kept it as text
        data.Init();
        EXPECT_EQ((data.*i.get)(), i.defaultValue);

        if (i.lowest != NO_LOWER_LIMIT) {
            // One below the limit gives the default, while the limit itself is kept. For
            // ClassicBestScoreToday a stored -1 reads as 100 and a stored 0 as 0.
            store.SetInt(i.key, i.lowest - 1);
            data.Init();
            EXPECT_EQ((data.*i.get)(), i.defaultValue);
            store.SetInt(i.key, i.lowest);
            data.Init();
            EXPECT_EQ((data.*i.get)(), i.lowest);
        }
        store.SetInt(i.key, std::numeric_limits<std::int32_t>::max());
        data.Init();
        EXPECT_EQ((data.*i.get)(), std::numeric_limits<std::int32_t>::max());
    }
}

TEST_F(UserDataTest, SpentCoinsBelowZeroAreKept) {
    store.SetInt("Gold", -40);
    data.Init();
    EXPECT_EQ(data.Gold(), -40);
}

TEST_F(UserDataTest, ForeignTextsReadAsEmpty) {
    for (const TextKey& t : TEXTS) {
        SCOPED_TRACE(t.key);
        store.DeleteAll();
        // A number under a text key is not converted to "5"; it loads as empty.
        store.SetInt(t.key, 5);
        data.Init();
        EXPECT_EQ((data.*t.get)(), "");
    }
}

TEST_F(UserDataTest, DateTextsThatDoNotSplitIntoThreeNumbersReadAsEmpty) {
    struct Case {
        std::string_view stored;
        bool kept;
    };
    // The text needs exactly three unsigned numbers with nothing around them: a trailing space, an
    // empty part or a sign loses it, as does 99999999999, which does not fit 32 bits.
    const std::vector<Case> cases = {
        {"5/3/2024", true},    {"05/03/2024", true},
        {"5/3/24", true},  // a short year is repaired later
        {"garbage", false},    {"5/3", false},
        {"5/3/2024/1", false}, {"5//2024", false},
        {"-5/3/2024", false},  {"5/3/2024 ", false},
        {"a/b/c", false},      {"5/3/99999999999", false},
    };
    for (const TextKey& t : TEXTS) {
        if (!t.isDate) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.key) + " = " + std::string(c.stored));
            store.SetString(t.key, c.stored);
            data.Init();
            EXPECT_EQ((data.*t.get)(), c.kept ? c.stored : "");
        }
    }
}

TEST_F(UserDataTest, DateTextSplitsIntoItsNumbers) {
    EXPECT_EQ(DateText::Split("12/23/2026"), (std::array<int, 3>{12, 23, 2026}));
    // Leading zeros drop out, so 007 is 7, and a year of 0 is accepted.
    EXPECT_EQ(DateText::Split("007/1/0"), (std::array<int, 3>{7, 1, 0}));
    EXPECT_FALSE(DateText::Split("").has_value());
    EXPECT_FALSE(DateText::Split("1/2/").has_value());
    EXPECT_FALSE(DateText::Split("/2/3").has_value());
    EXPECT_FALSE(DateText::Split("1/+2/3").has_value());
}

TEST_F(UserDataTest, ClassicBestScoreOnlyRisesAndThenAsksForASubmit) {
    data.Init();
    data.SetClassicBestScore(500);
    EXPECT_EQ(data.ClassicBestScore(), 500);
    EXPECT_EQ(store.GetInt("ClassicBestScore", -1), 500);
    // A new best also sets the submit mark to 0, meaning the score still has to go to the
    // leaderboard.
    EXPECT_EQ(store.GetInt("ClassicBestScoreSubmit", -1), 0);

    store.SetInt("ClassicBestScoreSubmit", 1);  // the leaderboard took it
    // Equal and lower scores must leave both keys alone; clearing the mark here would ask for a
    // needless second submit.
    for (const std::int32_t notHigher : {500, 499, 0, -3}) {
        SCOPED_TRACE(notHigher);
        data.SetClassicBestScore(notHigher);
        EXPECT_EQ(data.ClassicBestScore(), 500);
        EXPECT_EQ(store.GetInt("ClassicBestScore", -1), 500);
        EXPECT_EQ(store.GetInt("ClassicBestScoreSubmit", -1), 1);
    }

    data.SetClassicBestScore(501);
    EXPECT_EQ(data.ClassicBestScore(), 501);
    EXPECT_EQ(store.GetInt("ClassicBestScore", -1), 501);
    EXPECT_EQ(store.GetInt("ClassicBestScoreSubmit", -1), 0);
}

TEST_F(UserDataTest, EmptyLocalStringLeavesTheStoredText) {
    data.Init();
    const std::string key = LocalConfig::Numbered(LocalConfig::WOOD_BLOCK, 0);
    ASSERT_EQ(key, "woodBlock0");
    EXPECT_EQ(data.getLocalString(key), "");
    // setLocalString ignores an empty text, both with no key yet and, further down, with 1,2,3
    // stored, so it cannot be used to erase a value.
    data.setLocalString(key, "");
    EXPECT_FALSE(store.HasKey(key));

    data.setLocalString(key, "1,2,3");
    EXPECT_EQ(store.GetString(key, ""), "1,2,3");
    data.setLocalString(key, "");
    EXPECT_EQ(data.getLocalString(key), "1,2,3");
    data.setLocalString(key, "4");
    EXPECT_EQ(data.getLocalString(key), "4");

    store.SetInt("woodBlock1", 3);
    EXPECT_EQ(data.getLocalString("woodBlock1"), "");
}

TEST_F(UserDataTest, GuideShowsOnlyWithoutAnyClassicScore) {
    struct Case {
        bool needGuide;
        std::int32_t cur, best;
        bool shows;
    };
    // The guide needs the flag set and both scores at 0; a current or a best score of 10 alone is
    // enough to hide it.
    for (const Case& c : std::vector<Case>{{true, 0, 0, true},
                                           {true, 10, 0, false},
                                           {true, 0, 10, false},
                                           {false, 0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.needGuide << " " << c.cur << " " << c.best);
        store.DeleteAll();
        store.SetInt("NeedGuide", c.needGuide ? 1 : 0);
        store.SetInt("ClassicCurScore", c.cur);
        store.SetInt("ClassicBestScore", c.best);
        data.Init();
        EXPECT_EQ(data.NeedShowGuide(), c.shows);
    }
}

TEST_F(UserDataTest, ChallengeDataGrowsAfterThreeWins) {
    struct Case {
        std::int32_t roundChallengeSuc;
        bool debug;
        int iceHalf, iceAll, scoreNeed;
    };
    // The step lies between 3 and 4: up to 3 the ice values are 2 and 1, from 4 on they are 3 and
    // 2, and 40 brings no further growth. Debug mode cuts the score needed from 600 to 60 and
    // leaves the ice values alone.
    for (const Case& c : std::vector<Case>{{1, false, 2, 1, 600},
                                           {3, false, 2, 1, 600},
                                           {4, false, 3, 2, 600},
                                           {40, false, 3, 2, 600},
                                           {1, true, 2, 1, 60},
                                           {4, true, 3, 2, 60}}) {
        SCOPED_TRACE(::testing::Message() << c.roundChallengeSuc << " debug " << c.debug);
        // None of the expected results is -1, so values left over from the previous case cannot
        // pass for freshly set ones.
        config.CHALLENGE_ICE_HALF = config.CHALLENGE_ICE_ALL = config.CHALLENGE_SCORE_NEED = -1;
        config.DEBUG_MODE = c.debug;
        store.SetInt("roundChallengeSuc", c.roundChallengeSuc);
        data.Init();  // runs the reset itself
        EXPECT_EQ(config.CHALLENGE_ICE_HALF, c.iceHalf);
        EXPECT_EQ(config.CHALLENGE_ICE_ALL, c.iceAll);
        EXPECT_EQ(config.CHALLENGE_SCORE_NEED, c.scoreNeed);
    }
}

TEST_F(UserDataTest, ChallengeDataFollowsWinsWithinTheRun) {
    data.Init();
    data.SetRoundChallengeSuc(4);
    data.ResetChallegeData();
    EXPECT_EQ(config.CHALLENGE_ICE_HALF, 3);
    EXPECT_EQ(config.CHALLENGE_ICE_ALL, 2);
}

TEST_F(UserDataTest, AddGoldSpendsBelowZeroAndNeverOverflows) {
    data.Init();
    // Starts from the default of 300: plus 50 gives 350, minus 400 gives -50, and the debt is
    // stored as it is.
    data.AddGold(50);
    EXPECT_EQ(data.Gold(), 350);
    data.AddGold(-400);
    EXPECT_EQ(data.Gold(), -50);
    EXPECT_EQ(store.GetInt("Gold", 0), -50);

    // One below the maximum plus 10 does not fit in 32 bits; AddGold stops at the maximum, and at
    // the minimum for the opposite case.
    data.SetGold(std::numeric_limits<std::int32_t>::max() - 1);
    data.AddGold(10);
    EXPECT_EQ(data.Gold(), std::numeric_limits<std::int32_t>::max());
    data.SetGold(std::numeric_limits<std::int32_t>::min() + 1);
    data.AddGold(-10);
    EXPECT_EQ(data.Gold(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(UserDataTest, WritesBehindItsBackWaitForTheNextLaunch) {
    data.Init();
    store.SetInt("Gold", 5);
    // Init copied the values, so the store's 5 stays unseen until another Init loads it.
    EXPECT_EQ(data.Gold(), 300);
    EXPECT_EQ(Relaunch().Gold(), 5);
}

TEST_F(UserDataTest, SaveDataCommitsToTheFile) {
    // The process id keeps test runs side by side from sharing a file; a leftover of the same name
    // is removed before the store opens it.
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("userdata-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    store.Open(file);
    data.Init();
    data.SetGold(777);
    data.SetLastBoardInfo("board");
    ASSERT_TRUE(data.SaveData());

    // A second store reads the file on its own, so the values must have left the first store's
    // memory. The first is closed only afterwards, so closing cannot be what wrote them.
    engine::KeyValueStore reader;
    reader.Open(file);
    EXPECT_EQ(reader.GetInt("Gold", 0), 777);
    EXPECT_EQ(reader.GetString("LastBoardInfo", ""), "board");
    reader.Close();
    store.Close();
    std::filesystem::remove(file);
}

// Daily reset ---------------------------------------------------------------

class DailyResetTest : public UserDataTest {
protected:
    void SetUp() override { data.Init(); }

    // Gives the four counters values that differ from both their defaults and the 0 a reset
    // writes, so either outcome is visible.
    void PlayADay() {
        data.SetTodayPlayCount(3);
        data.SetTodayAutoCount(1);
        data.SetTodayPlayScore(900);
        data.SetTodayFreeSpinNum(2);
    }
    void ExpectDayCounters(std::int32_t playCount, std::int32_t autoCount, std::int32_t playScore,
                           std::int32_t freeSpins) {
        EXPECT_EQ(data.TodayPlayCount(), playCount);
        EXPECT_EQ(data.TodayAutoCount(), autoCount);
        EXPECT_EQ(data.TodayPlayScore(), playScore);
        EXPECT_EQ(data.TodayFreeSpinNum(), freeSpins);
    }

    // Works on the fixture's data and the App's clock; as base class members, data and app exist
    // before it and outlive it.
    DailyReset reset{data, app.GetClock()};
};

TEST_F(DailyResetTest, FirstLaunchResetsOnceAndStartsTheTrophyHistory) {
    // The clock takes year, month, day, hour, minute, second, while the stored text is
    // month/day/year without padding: 5/3/2024.
    app.GetClock().SetNow({2024, 5, 3, 10, 0, 0});
    EXPECT_EQ(data.TodayFreeSpinNum(), 1);
    EXPECT_TRUE(reset.CheckNewDay());
    ExpectDayCounters(0, 0, 0, 0);
    EXPECT_EQ(data.LastDate(), "5/3/2024");
    EXPECT_EQ(data.TrophyFirstDay(), "5/3/2024");
    EXPECT_EQ(store.GetString("LastDate", ""), "5/3/2024");
    EXPECT_EQ(store.GetString("TrophyFirstDay", ""), "5/3/2024");
    EXPECT_EQ(store.GetInt("TodayFreeSpinNum", -1), 0);
    EXPECT_EQ(store.GetInt("TodayPlayScore", -1), 0);
}

TEST_F(DailyResetTest, TwiceInOneDayResetsOnlyOnce) {
    app.GetClock().SetNow({2024, 5, 3, 0, 0, 0});
    ASSERT_TRUE(reset.CheckNewDay());
    PlayADay();
    // The last second of the same date, nearly a day after the first check: the date decides, not
    // the elapsed time.
    app.GetClock().SetNow({2024, 5, 3, 23, 59, 59});
    EXPECT_FALSE(reset.CheckNewDay());
    ExpectDayCounters(3, 1, 900, 2);
    // A new DailyReset on the same data also says no, which shows that the day is remembered in
    // UserData and not in the checker.
    EXPECT_FALSE(DailyReset(data, app.GetClock()).CheckNewDay());
    ExpectDayCounters(3, 1, 900, 2);
}

TEST_F(DailyResetTest, MidnightOnTheVirtualClockStartsANewDay) {
    app.GetClock().SetNow({2024, 12, 31, 23, 59, 58});
    ASSERT_TRUE(reset.CheckNewDay());
    PlayADay();

    // A frame of 1.0 moves the virtual clock on by one second, from 23:59:58.
    app.Frame(1.0);  // 23:59:59
    EXPECT_FALSE(reset.CheckNewDay());
    ExpectDayCounters(3, 1, 900, 2);

    app.Frame(1.0);  // 00:00:00 of a new year
    EXPECT_TRUE(reset.CheckNewDay());
    ExpectDayCounters(0, 0, 0, 0);
    EXPECT_EQ(data.LastDate(), "1/1/2025");
    EXPECT_EQ(data.TrophyFirstDay(), "12/31/2024");  // the first day stays
    EXPECT_FALSE(reset.CheckNewDay());
}

TEST_F(DailyResetTest, AnyChangedNumberOfTheStoredDateIsANewDay) {
    struct Case {
        std::string_view lastDate;
        bool newDay;
    };
    const engine::DateTime today{2024, 5, 3, 12, 0, 0};
    for (const Case& c : std::vector<Case>{{"5/3/2024", false},
                                           {"05/03/2024", false},  // numbers, not text
                                           {"5/2/2024", true},
                                           {"4/3/2024", true},
                                           {"5/3/2023", true},
                                           {"3/5/2024", true},
                                           {"6/3/2024", true},  // a clock set back
                                           {"garbage", true},
                                           {"", true}}) {
        SCOPED_TRACE(c.lastDate);
        store.DeleteAll();
        store.SetString("LastDate", c.lastDate);
        // Already set, so a reset must not replace it, not even when LastDate is garbage or empty.
        store.SetString("TrophyFirstDay", "1/1/2024");
        data.Init();
        PlayADay();
        app.GetClock().SetNow(today);
        EXPECT_EQ(reset.CheckNewDay(), c.newDay);
        if (c.newDay) {
            ExpectDayCounters(0, 0, 0, 0);
            EXPECT_EQ(data.LastDate(), "5/3/2024");
        } else {
            ExpectDayCounters(3, 1, 900, 2);
            EXPECT_EQ(store.GetString("LastDate", ""), c.lastDate);
        }
        EXPECT_EQ(data.TrophyFirstDay(), "1/1/2024");
    }
}

}  // namespace

TEST(UserDataInstanceTest, TheAppsOneInstanceUsesItsStoreAndConfig) {
    engine::App app{engine::AppConfig{}};
    // Written before Init, so 321 in the result shows that the App's own UserData reads this App's
    // store.
    app.Store().SetInt("Gold", 321);
    Tessaroo::UserData& data = app.Extension<Tessaroo::UserData>();
    data.Init();
    EXPECT_EQ(data.Gold(), 321);
    // Extension hands out the same object on repeated calls, so callers share one loaded state.
    EXPECT_EQ(&app.Extension<Tessaroo::UserData>(), &data);
}
