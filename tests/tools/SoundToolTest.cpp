// The sound synthesizer as the build uses it: same source, same bytes; clips
// the engine decodes at their exact length, normalised and silent at both
// ends; one clip for every AudioIndex that has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/WavDecoder.h"
#include "tests/support/ToolRun.h"

namespace {

using namespace ToolTests;

// Checks the tessaroo-sound program and the clips it makes by decoding them with the engine's own
// WAV reader. A small source is rendered twice, compared byte for byte and then measured sample by
// sample for length, peak, offset and fades. The shipped source is read as JSON instead, and its
// entries are matched with the identifier table and with the WAV files in the resource folder.
// Broken sources must end in status 1, a message naming the file and the fault, and no output.
const char* SMALL_SOURCE = R"({
  "sounds": [
    {"name": "Knock", "index": 2, "clip": "dropDown", "duration": 0.15, "peak": 0.7,
     "voices": [{"type": "knock", "freq": 220, "ring": 0.05, "length": 0.15},
                {"type": "noise", "length": 0.1, "decay": 0.03,
                 "filter": {"type": "bandpass", "freq": 800, "to": 2000, "q": 1}}]},
    {"name": "Sweep", "index": 8, "clip": "revive", "duration": 0.3, "peak": 0.5,
     "voices": [{"type": "tone", "wave": "saw", "freq": "A4", "to": "A5", "length": 0.3}]}
  ]
})";

// Comparing the two runs catches unseeded noise, which would differ between them; the measurements
// then need just the clip from folder a.
TEST(SoundTool, SameSourceRendersSameCleanClips) {
    ScratchDir scratch;
    ASSERT_NO_FATAL_FAILURE(
        GenerateTwice("tessaroo-sound", "sounds.json", SMALL_SOURCE, scratch.path));
    const struct {
        const char* name;
        double duration;
        double peak;
    } expected[] = {{"Knock", 0.15, 0.7}, {"Sweep", 0.3, 0.5}};
    for (const auto& sound : expected) {
        SCOPED_TRACE(sound.name);
        const fs::path a = scratch.path / "a" / (std::string(sound.name) + ".wav");
        const std::vector<std::uint8_t> bytes = ReadBytes(a);
        EXPECT_EQ(bytes, ReadBytes(scratch.path / "b" / (std::string(sound.name) + ".wav")));
        std::string error;
        const auto clip = engine::DecodeWav(bytes, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        // Rounds to whole frames: 0.15 s gives 6615 and 0.3 s gives 13230.
        EXPECT_EQ(clip->Frames(), static_cast<std::size_t>(std::lround(sound.duration * 44100)));
        int peak = 0;
        double sum = 0;
        for (std::int16_t s : clip->samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            sum += s;
        }
        // The peak is a fraction of the 16-bit full scale: 0.7 * 32767 is 22936.9, so 22936 and
        // 22937 both pass.
        EXPECT_NEAR(peak, sound.peak * 32767, 1.0);
        // The mean of the samples should sit near zero. The bound of 2 is in sample steps out of
        // 32767.
        EXPECT_LT(std::abs(sum / static_cast<double>(clip->samples.size())), 2.0) << "DC offset";
        // Faded in and out: the first and last samples are silent.
        EXPECT_LE(std::abs(clip->samples.front()), 1);
        EXPECT_LE(std::abs(clip->samples.back()), 1);
        // Looks at the first eight samples and, mirrored, the last eight. The limit uses
        // whole-number division: a peak of 22937 allows magnitudes below 1146. A clip that starts
        // or stops abruptly would be heard as a click.
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_LT(std::abs(clip->samples[i]), peak / 20);
            EXPECT_LT(std::abs(clip->samples[clip->samples.size() - 1 - i]), peak / 20);
        }
    }
}

// Keeps three things in step: the identifier table below, the index and name in sounds.json, and
// the WAV file named after the identifier. Adding an identifier means extending the table and the
// count of 28 used throughout this test.
TEST(SoundTool, EveryAudioIndexWithAClipHasItsShippedWav) {
    // The identifiers the audio manager plays, by index; 20 has no clip.
    const char* IDENTIFIERS[] = {
        "ClickBtn",   "DropBack",        "DropDown",  "ClearLine",  "Good",         "Cool",
        "Excellent",  "Amazing",         "Revive",    "NewRecord",  "GameOver",     "IncreaseScore",
        "MoveDoor",   "GetGold",         "Task_Gift", "Spin_Start", "Spin_Gift",    "Ice_Show",
        "Ice_Broken", "HighScoreReward", "ShowMedal", "BestInGame", "BestInResult", "Steak1",
        "Steak2",     "Steak3",          "Steak4",    "Steak5"};
    const fs::path sourceFile = SourceRoot() / "tools" / "sound" / "sounds.json";
    std::ifstream in(sourceFile);
    ASSERT_TRUE(in) << sourceFile;
    const nlohmann::json source = nlohmann::json::parse(in);
    // Counts how often an index turns up across both lists of the source, so a gap shows as 0 and
    // a duplicate as 2.
    std::vector<int> seen(28, 0);
    for (const nlohmann::json& silent : source.at("silent")) {
        const int index = silent.at("index").get<int>();
        // Must stop the test, because the index is used on the table and the tally straight after.
        ASSERT_TRUE(index >= 0 && index < 28);
        EXPECT_EQ(silent.at("name").get<std::string>(), IDENTIFIERS[index]);
        ++seen[index];
    }
    for (const nlohmann::json& sound : source.at("sounds")) {
        const std::string name = sound.at("name").get<std::string>();
        SCOPED_TRACE(name);
        const int index = sound.at("index").get<int>();
        ASSERT_TRUE(index >= 0 && index < 28);
        EXPECT_EQ(name, IDENTIFIERS[index]);
        ++seen[index];
        std::string error;
        const auto clip =
            engine::LoadWav(fs::path(TESSAROO_RESOURCE_DIR) / "Sounds" / (name + ".wav"), error);
        ASSERT_TRUE(clip) << error << " (run tessaroo-sound)";
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        const double duration = sound.at("duration").get<double>();
        // Allows one sample of rounding, about 0.023 ms, between the stated duration and the file.
        // A larger gap means the source was edited without rendering the clip again.
        EXPECT_NEAR(clip->Duration(), duration, 1.0 / 44100);
        EXPECT_GE(clip->Duration(), 0.05);
        EXPECT_LE(clip->Duration(), 1.5);
    }
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(seen[i], 1) << "AudioIndex " << i << " " << IDENTIFIERS[i];
    EXPECT_EQ(seen[20], 1);
}

TEST(SoundTool, BadSourcesAreRefusedNamingFileAndSound) {
    ScratchDir scratch;
    const struct {
        const char* source;
        const char* mentions;
    } cases[] = {
        {R"({"sounds": [{"name": "Hum", "duration": 0.2, "voices": [{"type": "theremin"}]}]})",
         "unknown voice type"},
        {R"({"sounds": [{"name": "Long", "duration": 3, "voices": [{"type": "noise"}]}]})",
         "duration"},
        {R"({"sounds": [{"name": "../up", "duration": 0.2, "voices": [{"type": "noise"}]}]})",
         "../up"},
        {R"({"sounds": [{"name": "Note", "duration": 0.2,
            "voices": [{"type": "tone", "freq": "H9"}]}]})",
         "bad note"},
        {R"({"sounds": [{"name": "Tone", "duration": 0.2, "voices": [{"use": "flute"}]}]})",
         "no instrument"},
        {R"({"sounds": [)", "not valid JSON"},
    };
    // Every case reuses the same source path and out folder, so the absence of out also proves
    // that no earlier case left it behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const fs::path source = scratch.path / "bad.json";
        WriteText(source, c.source);
        const fs::path out = scratch.path / "out";
        const Outcome run = RunTool(
            "tessaroo-sound", "--source " + Quoted(source) + " --out " + Quoted(out), scratch.path);
        EXPECT_EQ(run.status, 1) << run.output;
        // The full path has to be in the message, so that whoever runs the build can tell which
        // source was refused.
        EXPECT_NE(run.output.find(source.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out));
        // Where ../up would end if it were joined to the out folder unchecked.
        EXPECT_FALSE(fs::exists(scratch.path / "up.wav"));
    }
}

}  // namespace
