/*
 * Checks how sound requests travel from the game's sink through the audio manager to the engine's
 * sources, using a folder of clips with known lengths. The fixture steps game time in small frames
 * and finds out what is heard by asking which pool sources are playing. Some tests share the app's
 * own manager, which also connects itself to the sink, while others build a local one to choose
 * the pool size or to watch it being destroyed. The last test loads the game's real clips instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioPool.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/shell/AudioManager.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "tests/support/SoundTestFolder.h"

namespace {

using soundtest::LengthOf;
using Tessaroo::AUDIO_INDEX_COUNT;
using Tessaroo::AudioIndex;
using Tessaroo::AudioManager;
using Tessaroo::SoundSink;
using Tessaroo::UserData;
using Tessaroo::WoodConfig;

// Frames of 10 ms are short enough to tell the clips' lengths apart; measured play times may be
// off by one such step.
constexpr double STEP = 0.01;

engine::AppConfig ConfigAt(const std::filesystem::path& root) {
    engine::AppConfig config;
    config.resourceDir = root;
    return config;
}

std::vector<AudioIndex> AllIndices() {
    std::vector<AudioIndex> all;
    for (int i = 0; i < AUDIO_INDEX_COUNT; ++i) all.push_back(static_cast<AudioIndex>(i));
    return all;
}

struct AudioManagerTest : ::testing::Test {
    // Declared before app, because app takes its resource folder from it, and destroyed after app
    // for the same reason. The running test's name keeps the folders of different tests apart.
    soundtest::SoundFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    engine::App app{ConfigAt(folder.root)};

    void RunFor(double seconds) {
        // The loop below stops half a step short of this, so rounding in the summed clock neither
        // adds nor drops a frame: 0.12 s is 12 frames.
        const double end = app.GetClock().Time() + seconds;
        while (app.GetClock().Time() < end - STEP / 2) app.Frame(STEP);
    }
    // Pool positions whose source is playing.
    std::vector<int> Busy(const AudioManager& audio) {
        std::vector<int> busy;
        for (int k = 0; k < audio.PoolSize(); ++k)
            if (app.Audio().IsPlaying(audio.PoolSource(k))) busy.push_back(k);
        return busy;
    }
    // Game time until the source falls silent, in whole frames.
    double PlaysFor(int source) {
        const double start = app.GetClock().Time();
        // The guard ends the wait after 10000 frames, or 100 s, so a clip that loops by mistake
        // fails the length check instead of hanging the test.
        for (int guard = 0; app.Audio().IsPlaying(source) && guard < 10000; ++guard) {
            app.Frame(STEP);
        }
        return app.GetClock().Time() - start;
    }
};

TEST_F(AudioManagerTest, EachIdentifierPlaysItsOwnClipOnceThroughTheSink) {
    AudioManager& audio = app.Extension<AudioManager>();
    SoundSink& sink = app.Extension<SoundSink>();
    EXPECT_TRUE(audio.Problems().empty());
    for (AudioIndex index : AllIndices()) {
        const int value = static_cast<int>(index);
        // Nothing here connects the sink to the manager; the manager did so when it was made.
        sink.PlaySound(index);
        const std::vector<int> busy = Busy(audio);
        if (index == AudioIndex::ShowMedal) {
            EXPECT_TRUE(busy.empty()) << "ShowMedal has no clip";
            continue;
        }
        ASSERT_EQ(busy.size(), 1u) << "one call, one source, for " << value;
        // Busy for its own clip's length, then silent: a single play, not a loop.
        EXPECT_NEAR(PlaysFor(audio.PoolSource(busy[0])), LengthOf(index), STEP) << value;
    }
    // The values just below and just above the valid range, and one far outside, must be ignored
    // and not used to look up a clip.
    for (int outside : {-1, AUDIO_INDEX_COUNT, 1000}) {
        sink.PlaySound(static_cast<AudioIndex>(outside));
        EXPECT_TRUE(Busy(audio).empty()) << outside;
    }
}

TEST_F(AudioManagerTest, RepeatedCallsOverlapOnSeparateSources) {
    AudioManager& audio = app.Extension<AudioManager>();
    audio.PlaySound(AudioIndex::ClearLine);
    RunFor(0.1);
    audio.PlaySound(AudioIndex::ClearLine);
    EXPECT_EQ(Busy(audio), (std::vector<int>{0, 1}));
    // The first keeps its own timing: the second play did not restart it.
    RunFor(LengthOf(AudioIndex::ClearLine) - 0.1 + STEP);
    EXPECT_EQ(Busy(audio), (std::vector<int>{1}));
    // The second play began 0.1 s after the first and has 0.09 s left at this point, so this run
    // outlasts it.
    RunFor(0.1);
    EXPECT_TRUE(Busy(audio).empty());
}

TEST_F(AudioManagerTest, SoundSwitchSilencesEffectsButNotPoolPlays) {
    AudioManager& audio = app.Extension<AudioManager>();
    UserData data(app, app.Extension<WoodConfig>());
    data.Init();
    audio.SetUserData(&data);
    data.SetSoundEnable(false);
    for (AudioIndex index : AllIndices()) {
        app.Extension<SoundSink>().PlaySound(index);
        // Asks the manager directly as well, so the switch has to act there and not only in the
        // sink. The sink counts just the requests made through it, which is why its total is one
        // per identifier and not two.
        audio.PlaySound(index);
    }
    EXPECT_TRUE(Busy(audio).empty());
    EXPECT_EQ(app.Extension<SoundSink>().Total(), AUDIO_INDEX_COUNT)
        << "requests are still counted for the game's own checks";

    // A clip played on the pool directly is heard regardless (a button's own click).
    EXPECT_EQ(audio.poolPlay(audio.Clip(AudioIndex::ClickBtn), "click"), audio.PoolSource(0));
    // Lets the click finish, so the single busy source at the end can only be the new effect.
    RunFor(1);

    // Turning effects back on needs no further call, whereas the music test calls RefreshMusic
    // after changing its switch.
    data.SetSoundEnable(true);
    audio.PlaySound(AudioIndex::GetGold);
    EXPECT_EQ(Busy(audio).size(), 1u);
}

TEST_F(AudioManagerTest, PoolTakesTheFirstIdleSourceFromTheRoundRobinStartAndDropsWhenFull) {
    // A pool of three can be filled by hand. The search starts at the count of successful plays
    // modulo 3 and moves on to the first idle source.
    AudioManager audio(app, 3);
    ASSERT_EQ(audio.PoolSize(), 3);
    const auto play = [&](AudioIndex index) { return audio.poolPlay(audio.Clip(index)); };
    const auto at = [&](int position) { return audio.PoolSource(position); };

    EXPECT_EQ(play(AudioIndex::Steak5), at(0));    // 2.805 s
    EXPECT_EQ(play(AudioIndex::ClickBtn), at(1));  // 0.105 s
    EXPECT_EQ(play(AudioIndex::Steak4), at(2));    // 2.705 s
    EXPECT_EQ(play(AudioIndex::Good), -1) << "a full pool drops the effect";
    EXPECT_EQ(audio.RoundRobinIndex(), 3u) << "a dropped effect does not move the start";

    RunFor(0.12);  // the click has ended, and was not cut short by the dropped effect
    EXPECT_EQ(Busy(audio), (std::vector<int>{0, 2}));
    // The search starts at 3 % 3 = 0, which is busy, and takes 1.
    EXPECT_EQ(play(AudioIndex::DropDown), at(1));  // 0.305 s
    EXPECT_EQ(play(AudioIndex::ClickBtn), -1);

    // Outlasts the 0.305 s clip on position 1, while the two long ones still hold 0 and 2.
    RunFor(0.31);
    // Start 4 % 3 = 1.
    EXPECT_EQ(play(AudioIndex::ClickBtn), at(1));
    EXPECT_EQ(audio.RoundRobinIndex(), 5u);

    audio.poolStopSound();
    EXPECT_TRUE(Busy(audio).empty());
    // Start 5 % 3 = 2, then 6 % 3 = 0, then 7 % 3 = 1.
    EXPECT_EQ(play(AudioIndex::ClickBtn), at(2));
    EXPECT_EQ(play(AudioIndex::ClickBtn), at(0));
    EXPECT_EQ(play(AudioIndex::ClickBtn), at(1));
    EXPECT_EQ(play(AudioIndex::ShowMedal), -1) << "no clip, nothing played";
}

TEST_F(AudioManagerTest, PoolStaysOffTheManagersOwnSource) {
    // Asks for far more sources than there are; the pool is cut to the engine's count less one,
    // which stays with the manager.
    AudioManager audio(app, 100);
    EXPECT_EQ(audio.PoolSize(), app.Audio().SourceCount() - 1);
    for (int k = 0; k < audio.PoolSize(); ++k) EXPECT_NE(audio.PoolSource(k), audio.OwnSource());
    for (int k = 0; k < audio.PoolSize(); ++k) audio.PlaySound(AudioIndex::Steak5);
    EXPECT_FALSE(app.Audio().IsPlaying(audio.OwnSource()));

    // Plays on the manager's own source while the pool is full, so StopSound has both kinds before
    // it and must silence only this one.
    app.Audio().PlayOn(audio.OwnSource(), audio.Clip(AudioIndex::Cool));
    audio.StopSound();
    EXPECT_FALSE(app.Audio().IsPlaying(audio.OwnSource()));
    EXPECT_EQ(Busy(audio).size(), static_cast<std::size_t>(audio.PoolSize()))
        << "StopSound leaves the pool alone";
}

TEST_F(AudioManagerTest, MusicLoopsOnItsOwnSourceAndFollowsItsSwitch) {
    AudioManager& audio = app.Extension<AudioManager>();
    UserData data(app, app.Extension<WoodConfig>());
    data.Init();
    ASSERT_TRUE(data.MusicEnable()) << "a new player has music";
    audio.SetUserData(&data);
    ASSERT_TRUE(audio.MusicPlaying());
    const int music = audio.MusicSource();
    EXPECT_TRUE(Busy(audio).empty()) << "the loop takes no effect's source";
    for (int k = 0; k < audio.PoolSize(); ++k) EXPECT_NE(audio.PoolSource(k), music);
    // Three times the clip's length: a clip played once would have ended long before.
    RunFor(soundtest::SoundFolder::MUSIC_SECONDS * 3);
    EXPECT_TRUE(audio.MusicPlaying()) << "it goes round";
    // Two more requests than the pool has sources, so the surplus could only be heard by taking
    // over the music's source.
    for (int i = 0; i < audio.PoolSize() + 2; ++i) audio.PlaySound(AudioIndex::Steak5);
    EXPECT_TRUE(audio.MusicPlaying()) << "a full pool of effects does not cut it";

    data.SetMusicEnable(false);
    // Applies the changed switch to music that is already playing.
    audio.RefreshMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    audio.SetUserData(&data);  // the next scene reads the switch again
    EXPECT_FALSE(audio.MusicPlaying());
    data.SetMusicEnable(true);
    audio.RefreshMusic();
    EXPECT_TRUE(audio.MusicPlaying());
}

TEST_F(AudioManagerTest, MissingOrBrokenClipIsReportedOnceByPathAndStaysSilent) {
    folder.Remove("Sounds/DropBack.wav");
    // Bytes that are no wave file, so one clip fails because it is absent and the other because it
    // cannot be read.
    folder.Write("Sounds/GameOver.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    // Capturing has to begin before the manager is first asked for, since that is when clips are
    // loaded and problems reported.
    app.Extension<engine::Log>().Capture();
    AudioManager& audio = app.Extension<AudioManager>();
    const std::string reported = app.Extension<engine::Log>().Captured();
    EXPECT_NE(reported.find("Sounds/DropBack"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Sounds/GameOver.wav"), std::string::npos) << reported;
    EXPECT_EQ(audio.Problems().size(), 2u);

    // Starts a new capture, so the empty text expected below covers only the repeated requests.
    app.Extension<engine::Log>().Capture();
    for (int i = 0; i < 3; ++i) {
        audio.PlaySound(AudioIndex::DropBack);
        audio.PlaySound(AudioIndex::GameOver);
    }
    // Loading the failed path again gives null without another report, so the failure must have
    // been remembered.
    EXPECT_EQ(audio.LoadClip("Sounds/DropBack"), nullptr);
    EXPECT_EQ(app.Extension<engine::Log>().Captured(), "") << "each is reported only once";
    EXPECT_TRUE(Busy(audio).empty());
    EXPECT_EQ(audio.Problems().size(), 2u);

    audio.PlaySound(AudioIndex::DropDown);
    EXPECT_EQ(Busy(audio).size(), 1u) << "the other clips still play";
}

TEST_F(AudioManagerTest, ManagerGoneLeavesTheSinkCountingSafely) {
    {
        // The block limits the manager's life. Its constructor fills sink.player, and its
        // destructor must empty it again, or the sink would call into a destroyed object.
        AudioManager audio(app);
        EXPECT_TRUE(static_cast<bool>(app.Extension<SoundSink>().player));
    }
    SoundSink& sink = app.Extension<SoundSink>();
    EXPECT_FALSE(static_cast<bool>(sink.player));
    sink.PlaySound(AudioIndex::ClickBtn);
    EXPECT_EQ(sink.Count(AudioIndex::ClickBtn), 1);
}

TEST(AudioManagerShippedTest, EveryShippedClipLoadsOnceAndShowMedalHasNone) {
    engine::AppConfig config;
    config.resourceDir = TESSAROO_RESOURCE_DIR;
    engine::App app(config);
    AudioManager& audio = app.Extension<AudioManager>();
    EXPECT_TRUE(audio.Problems().empty());
    for (AudioIndex index : AllIndices()) {
        const auto clip = audio.Clip(index);
        if (index == AudioIndex::ShowMedal) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(AudioManager::ClipPath(index), "");
            continue;
        }
        ASSERT_NE(clip, nullptr) << AudioManager::ClipPath(index);
        EXPECT_GT(clip->Duration(), 0.0) << AudioManager::ClipPath(index);
        // Compares pointers, not contents: a second load of the same path has to return the clip
        // already held.
        EXPECT_EQ(audio.LoadClip(AudioManager::ClipPath(index)), clip) << "read once, shared";
    }
}

}  // namespace
