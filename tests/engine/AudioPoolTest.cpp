/*
 * Checks WAV decoding and pooled playback. Byte helpers build WAV images in memory from the inside
 * out: a format body goes into a chunk, chunks go into a RIFF wrapper, and the result goes to the
 * decoder. The pool tests mostly play hand-made clips, and time passes for them in one of two
 * ways: on the game clock through Update, or, after SetDeviceMixing(true), through Mix, where the
 * number of frames asked for moves the clips on. The last test runs the pool beside a plain
 * per-sample mixer and compares output and endings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPool.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/App.h"

namespace {

using engine::App;
using engine::AudioClip;
using engine::AudioPool;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV stores its numbers. Bits above the sixteenth are dropped, so 0x12345 goes
// in as 45 23.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Copies exactly four characters and no terminator, so the id must have at least four: "fmt "
// needs its trailing space.
void PutId(Bytes& b, const char* id) {
    b.insert(b.end(), id, id + 4);
}

// The size field holds the unpadded length, while an odd body gets a zero byte after it so that
// the next chunk starts at an even offset. A 3-byte body says 3 but takes 4 + 4 + 3 + 1 = 12
// bytes.
void PutChunk(Bytes& b, const char* id, const Bytes& body) {
    PutId(b, id);
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

// Lays out the 16-byte basic format body. The byte rate and block size are derived from the other
// arguments, so they agree with each other: 2 channels of 16 bits at 44100 give 176400 bytes a
// second and 4 bytes a frame. A test that wants them to disagree has to patch the bytes
// afterwards.
Bytes FormatBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits) {
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    return f;
}

Bytes Riff(const Bytes& chunks) {
    Bytes b;
    PutId(b, "RIFF");
    // The RIFF size leaves out the id and the size field itself but counts the four bytes of
    // "WAVE", hence the 4.
    Put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    PutId(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// Format tag 1 is plain PCM. The data bytes are not checked against the frame size, which lets
// tests pass a partial frame or an unsupported layout.
Bytes Wav(unsigned channels, std::uint32_t rate, unsigned bits, const Bytes& data) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FormatBody(1, channels, rate, bits));
    PutChunk(chunks, "data", data);
    return Riff(chunks);
}

Bytes Pcm16(const std::vector<std::int16_t>& samples) {
    Bytes b;
    // The cast to unsigned keeps the two's complement bits: -1 becomes 0xFFFF and is written as FF
    // FF.
    for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

// Makes a clip without going through the decoder. Samples are interleaved, so a stereo clip of 200
// values has 100 frames.
std::shared_ptr<const AudioClip> Clip(int rate, int channels, std::vector<std::int16_t> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// One second of silence at a low rate.
std::shared_ptr<const AudioClip> Seconds(double seconds) {
    // At 100 mono frames a second the sample count is the length in hundredths: 0.5 gives 50
    // zeros. The cast cuts off any fraction of a frame.
    return Clip(100, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 100)));
}

TEST(WavDecoderTest, DecodesPcmLayouts) {
    struct Case {
        const char* name;
        Bytes file;
        int rate, channels;
        std::vector<std::int16_t> samples;
    };
    // 8-bit WAV data is unsigned with its middle at 128, and is expected as (v - 128) * 256: 0
    // gives -32768, 129 gives 256 and 255 gives 32512, not 32767. In the partial-frame case five
    // bytes hold two stereo frames, and the leftover 7 must be dropped.
    const std::vector<Case> cases = {
        {"16-bit mono",
         Wav(1, 22050, 16, Pcm16({0, 1000, -32768, 32767})),
         22050,
         1,
         {0, 1000, -32768, 32767}},
        {"16-bit stereo",
         Wav(2, 44100, 16, Pcm16({1, -1, 300, -300})),
         44100,
         2,
         {1, -1, 300, -300}},
        {"8-bit mono", Wav(1, 8000, 8, {0, 128, 255}), 8000, 1, {-32768, 0, 32512}},
        {"8-bit stereo with a partial frame",
         Wav(2, 11025, 8, {128, 0, 255, 129, 7}),
         11025,
         2,
         {0, -32768, 32512, 256}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = engine::DecodeWav(c.file, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->sampleRate, c.rate) << c.name;
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        EXPECT_EQ(clip->samples, c.samples) << c.name;
    }
}

TEST(WavDecoderTest, SkipsOtherChunksAndReadsTheExtensibleForm) {
    Bytes chunks;
    // The decoder has to step over the padding byte as well as the three bytes of body; otherwise
    // it would look for "fmt " one byte too early.
    PutChunk(chunks, "LIST", {'o', 'd', 'd'});  // odd size: padded
    // Tag 0xFFFE says that the real format is in the extension, so the decoder must read the
    // sub-format at offset 24 (16 basic bytes, then 2 + 2 + 4) to learn that this is PCM.
    Bytes format = FormatBody(0xFFFE, 1, 1000, 16);
    Put16(format, 22);  // extension size
    Put16(format, 16);  // valid bits
    Put32(format, 4);   // channel mask
    Put16(format, 1);   // PCM sub-format, then the rest of its GUID
    // The full form is 16 basic bytes, 2 for the extension size and 22 of extension, 40 in all.
    // The GUID bytes after the sub-format code are left at zero, so the decoder must accept the
    // file on the code alone.
    format.resize(40, 0);
    PutChunk(chunks, "fmt ", format);
    // 500 mono frames at 1000 a second make the half second expected below.
    PutChunk(chunks, "data", Pcm16(std::vector<std::int16_t>(500, 7)));
    std::string error;
    auto clip = engine::DecodeWav(Riff(chunks), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frames(), 500u);
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.5);
    EXPECT_EQ(clip->samples.back(), 7);
}

// Each file has one thing wrong, and the error must contain a word that points to it. Matching a
// fragment leaves the rest of the wording free to change.
TEST(WavDecoderTest, RejectsBadFilesWithAReason) {
    Bytes noData, noFormat, pastEnd, badAlign;
    PutChunk(noData, "fmt ", FormatBody(1, 1, 8000, 16));
    PutChunk(noFormat, "data", Pcm16({1, 2}));
    PutChunk(pastEnd, "fmt ", FormatBody(1, 1, 8000, 16));
    PutId(pastEnd, "data");
    // The chunk claims 1000 bytes but only the two written next follow. PutChunk can't make this
    // mismatch, so the header is written by hand.
    Put32(pastEnd, 1000);
    Put16(pastEnd, 5);
    Bytes align = FormatBody(1, 2, 8000, 16);
    // Offset 12 is the low byte of the block size. Two 16-bit channels make it 4, so 3 contradicts
    // the other fields.
    align[12] = 3;
    PutChunk(badAlign, "fmt ", align);
    PutChunk(badAlign, "data", Pcm16({1, 2}));
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    // The unsupported layouts still carry whole frames, such as 6 bytes for two 24-bit samples or
    // for one frame of three 16-bit channels, so that the layout is what gets refused and not the
    // length. The last case is the reverse: a valid format with 2 bytes of data, less than one
    // 4-byte frame.
    const std::vector<Case> cases = {
        {"empty", {}, "RIFF"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
        {"no data chunk", Riff(noData), "data"},
        {"no fmt chunk", Riff(noFormat), "fmt"},
        {"data past the end", Riff(pastEnd), "past the end"},
        {"bad block size", Riff(badAlign), "block"},
        {"float samples",
         [] {
             Bytes c;
             PutChunk(c, "fmt ", FormatBody(3, 1, 8000, 32));
             PutChunk(c, "data", Bytes(8, 0));
             return Riff(c);
         }(),
         "PCM"},
        {"24-bit", Wav(1, 8000, 24, Bytes(6, 0)), "bits"},
        {"three channels", Wav(3, 8000, 16, Bytes(6, 0)), "channel"},
        {"zero rate", Wav(1, 0, 16, Bytes(4, 0)), "rate"},
        {"no samples", Wav(2, 8000, 16, Bytes(2, 0)), "no samples"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::DecodeWav(c.file, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(WavDecoderTest, LoaderNamesThePath) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wav-XXXXXX").string();
    // mkdtemp creates the directory and writes its name over the Xs in place, so the string must
    // be writable and can be used as the path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const auto good = dir / "good.wav", bad = dir / "bad.wav", missing = dir / "missing.wav";
    const Bytes goodBytes = Wav(1, 8000, 16, Pcm16({5, 6}));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadWav opens it.
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(goodBytes.data()), goodBytes.size());
    std::ofstream(bad, std::ios::binary) << "not a sound";

    std::string error;
    auto clip = engine::LoadWav(good, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{5, 6}));
    // The error string is reused, so the second pass also shows that a failed load replaces the
    // older message: the text about bad.wav does not contain the path of missing.wav.
    for (const auto& path : {bad, missing}) {
        EXPECT_EQ(engine::LoadWav(path, error), nullptr) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioPoolTest, OneShotEndsAfterItsDurationOnTheGameClock) {
    App app(engine::AppConfig{});
    AudioPool& audio = app.Audio();
    const int once = audio.Play(Seconds(1.0));
    const int looped = audio.Play(Seconds(0.5), 1, true);
    ASSERT_GE(once, 0);
    ASSERT_NE(once, looped);
    // Quarter seconds are exact in binary, so the sum carries no rounding error: three frames make
    // 0.75 and the fourth lands on 1.0 exactly. A clip is over once its position reaches its
    // length, not only when it passes it.
    for (int i = 0; i < 3; ++i) app.Frame(0.25);
    EXPECT_TRUE(audio.IsPlaying(once)) << "0.75 s of a 1 s clip";
    app.Frame(0.25);
    EXPECT_FALSE(audio.IsPlaying(once)) << "1 s of a 1 s clip";
    // Five more seconds take the half-second loop round ten more times; it ends only when stopped.
    for (int i = 0; i < 20; ++i) app.Frame(0.25);
    EXPECT_TRUE(audio.IsPlaying(looped));
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
}

// A new clip takes a free source if there is one, otherwise the source whose clip was started
// longest ago. The returned index shows which one was chosen, so the order of the calls matters
// throughout.
TEST(AudioPoolTest, FullPoolStealsTheOldestSource) {
    AudioPool pool(3);
    const auto longClip = Seconds(10);
    EXPECT_EQ(pool.Play(longClip), 0);
    EXPECT_EQ(pool.Play(longClip), 1);
    EXPECT_EQ(pool.Play(Seconds(0.5)), 2);
    EXPECT_EQ(pool.Play(longClip), 0) << "all busy: the oldest goes";
    EXPECT_EQ(pool.Play(longClip), 1);
    // One second is past the end of the half-second clip on source 2 but well within the
    // ten-second clips on 0 and 1.
    pool.Update(1.0f);  // source 2 ends
    EXPECT_FALSE(pool.IsPlaying(2));
    EXPECT_EQ(pool.Play(longClip), 2) << "a free source beats stealing";
    pool.Stop(1);
    EXPECT_EQ(pool.Play(longClip), 1);
    // The sources were last started in the order 0, 2, 1, so age goes by the latest start and not
    // by the index.
    EXPECT_EQ(pool.Play(longClip), 0) << "source 0 restarted longest ago";
    pool.StopAll();
    for (int i = 0; i < pool.SourceCount(); ++i) EXPECT_FALSE(pool.IsPlaying(i)) << i;
    // A null clip and a clip without samples are both refused with -1, and IsPlaying answers false
    // for indices outside the pool, so a caller may pass a refused play's result straight to it.
    EXPECT_EQ(pool.Play(nullptr), -1);
    EXPECT_EQ(pool.Play(Clip(8000, 1, {})), -1);
    EXPECT_FALSE(pool.IsPlaying(-1));
    EXPECT_FALSE(pool.IsPlaying(3));
}

TEST(AudioPoolTest, PlayOnReplacesThatSourceOnly) {
    AudioPool pool(3);
    EXPECT_EQ(pool.Play(Seconds(10)), 0);
    EXPECT_TRUE(pool.PlayOn(2, Seconds(1)));
    // Valid indices run from 0 to 2 here. The refused call must leave the others as they were: 0
    // still plays, and 1 was never started.
    EXPECT_FALSE(pool.PlayOn(3, Seconds(1)));
    EXPECT_TRUE(pool.IsPlaying(0));
    EXPECT_FALSE(pool.IsPlaying(1));
    EXPECT_TRUE(pool.IsPlaying(2));
}

TEST(AudioPoolTest, MixResamplesLinearlyAndEndsTheClip) {
    AudioPool pool;
    pool.SetDeviceMixing(true);
    const int source = pool.Play(Clip(4000, 1, {0, 16384, -16384, 8192}), 0.5f);
    // Ten seconds would end this four-frame clip many times over if Update still moved it on.
    pool.Update(10.0f);
    ASSERT_TRUE(pool.IsPlaying(source)) << "with a device, the game clock does not play";
    // Filled with 99 so that a frame Mix fails to write shows up, the silent tail after the clip
    // included.
    std::vector<float> out(2 * 10, 99.0f);
    // Each output frame moves 4000 / 8000 = 0.5 clip frames, so the four samples last eight
    // frames. Frame 5 reads position 2.5: halfway between -16384 and 8192 is -4096, or -0.125, and
    // the volume of 0.5 makes it -0.0625.
    pool.Mix(out.data(), 10, 8000, 2);
    // Twice the clip's rate: every other output frame lies halfway between two samples;
    // the last one holds, and after the clip comes silence.
    const std::vector<float> expected = {0,        0.125f, 0.25f,  0, -0.25f,
                                         -0.0625f, 0.125f, 0.125f, 0, 0};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << "left, frame " << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], expected[f]) << "right, frame " << f;
    }
    EXPECT_FALSE(pool.IsPlaying(source));
}

TEST(AudioPoolTest, MixSumsClipsAndHonoursVolumeAndMute) {
    AudioPool pool;
    pool.SetDeviceMixing(true);
    const auto loud = Clip(8000, 2, std::vector<std::int16_t>(200, 24576));  // 0.75, stereo
    pool.Play(loud, 1, true);
    pool.Play(Clip(8000, 2, std::vector<std::int16_t>(200, -8192)), 1, true);  // -0.25
    std::vector<float> out(4);
    pool.Mix(out.data(), 2, 8000, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    std::vector<float> mono(1);
    // For mono output the two sides of a stereo clip are averaged, not added: each side sums to
    // 0.5, and so does the result.
    pool.Mix(mono.data(), 1, 8000, 1);
    EXPECT_FLOAT_EQ(mono[0], 0.5f);
    pool.SetMasterVolume(0.5f);
    pool.Mix(out.data(), 2, 8000, 2);
    EXPECT_FLOAT_EQ(out[3], 0.25f);
    pool.SetMuted(true);
    pool.Mix(out.data(), 2, 8000, 2);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    EXPECT_TRUE(pool.IsPlaying(0)) << "muted sources keep playing";
    EXPECT_EQ(pool.Stats().clamped, 0u);
    // Counts output values, not frames, over the four Mix calls: two stereo frames give 4 and the
    // mono frame 1. The muted call counts too.
    EXPECT_EQ(pool.Stats().samples, 4u + 1u + 4u + 4u);
}

TEST(AudioPoolTest, LimiterHoldsAPileUpUnderTheCeilingAndLetsGoSmoothly) {
    AudioPool pool;
    pool.SetDeviceMixing(true);
    // Eight clips at 0.75 sum to 6: without the limiter, every sample would clip.
    const auto loud = Clip(8000, 1, std::vector<std::int16_t>(8000, 24576));
    std::vector<int> sources;
    // The pool's default size must hold all eight at once. A stolen source would lower the sum,
    // and the minGain check below, which divides by 6, would fail.
    for (int i = 0; i < 8; ++i) sources.push_back(pool.Play(loud, 1, true));
    std::vector<float> out(2 * 400);
    pool.Mix(out.data(), 400, 8000, 2);
    for (float v : out) ASSERT_LE(std::abs(v), AudioPool::LIMIT + 1e-6f);
    EXPECT_NEAR(out.back(), AudioPool::LIMIT, 1e-5f) << "squeezed to the ceiling, not below";
    EXPECT_EQ(pool.Stats().clamped, 0u);
    EXPECT_NEAR(pool.Stats().minGain, AudioPool::LIMIT / 6, 1e-5f);

    // The pile-up ends: one clip is left, and the gain comes back without a jump.
    for (std::size_t i = 1; i < sources.size(); ++i) pool.Stop(sources[i]);
    std::vector<float> after(2 * 4000);
    pool.Mix(after.data(), 4000, 8000, 2);
    // Left samples only. The gain may never fall on its way back and may rise only in small steps,
    // since a jump would be heard as a click. The last sample then shows that it is back at 1
    // within the half second mixed here.
    for (std::size_t f = 1; f < 4000; ++f) {
        ASSERT_GE(after[2 * f], after[2 * (f - 1)]) << "frame " << f;
        ASSERT_LT(after[2 * f] - after[2 * (f - 1)], 0.001f) << "frame " << f;
    }
    EXPECT_FLOAT_EQ(after.back(), 0.75f) << "a single clip under the ceiling plays as it is";
}

TEST(AudioPoolTest, StereoClipKeepsItsSides) {
    AudioPool pool;
    pool.SetDeviceMixing(true);
    pool.Play(Clip(8000, 2, {16384, -8192, 16384, -8192}));
    std::vector<float> out(4);
    pool.Mix(out.data(), 2, 8000, 2);
    // Exact comparison works because these values are exact in binary and neither resampling nor
    // the limiter changes them.
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, 0.5f, -0.25f}));
}

// The mix as it was first written, sample by sample in doubles, kept as the
// oracle for the stepping mixer: the same linear resampling, loop seam,
// channel layouts and limiter.
struct OracleSource {
    std::shared_ptr<const AudioClip> clip;
    // Counted in clip frames, with a fraction, not in seconds or samples.
    double position = 0;
    float volume = 1;
    bool loop = false;
    bool playing = true;
};

struct OracleMix {
    std::vector<OracleSource> sources;
    // Kept from one Mix call to the next, so that the release carries on over chunk borders.
    float limiterGain = 1;

    void Mix(float* out, int frames, int rate, int outputChannels) {
        std::fill(out, out + static_cast<std::size_t>(frames) * outputChannels, 0.0f);
        for (OracleSource& s : sources) {
            const AudioClip& clip = *s.clip;
            const std::size_t clipFrames = clip.Frames(), channels = clip.channels;
            // Clip frames per output frame: 44100 / 48000 = 0.91875, or 12 for a 96 kHz clip at 8
            // kHz.
            const double step = static_cast<double>(clip.sampleRate) / rate;
            for (int f = 0; f < frames && s.playing; ++f) {
                const auto index = static_cast<std::size_t>(s.position);
                const auto frac = static_cast<float>(s.position - static_cast<double>(index));
                // The last frame blends into the first when looping, which closes the seam.
                // Otherwise it blends with itself, which holds its value and keeps the read inside
                // the clip.
                const std::size_t next = index + 1 < clipFrames ? index + 1 : (s.loop ? 0 : index);
                auto sample = [&](std::size_t c) {
                    const float a = clip.samples[index * channels + c];
                    const float b = clip.samples[next * channels + c];
                    return (a + (b - a) * frac) / 32768.0f * s.volume;
                };
                float* frame = out + static_cast<std::size_t>(f) * outputChannels;
                if (channels == 1) {
                    for (int c = 0; c < outputChannels; ++c) frame[c] += sample(0);
                } else if (outputChannels == 1) {
                    frame[0] += 0.5f * (sample(0) + sample(1));
                } else {
                    // With more than two outputs a stereo clip fills the first two channels and
                    // leaves the others silent.
                    frame[0] += sample(0);
                    frame[1] += sample(1);
                }
                s.position += step;
                if (s.position >= static_cast<double>(clipFrames)) {
                    if (s.loop) {
                        // Keeps the overshoot, so the loop doesn't drift: in a clip of 9001 frames
                        // with a step of 12, position 9000 goes to 9012 and wraps to 11, not to 0.
                        s.position = std::fmod(s.position, static_cast<double>(clipFrames));
                    } else {
                        s.playing = false;
                    }
                }
            }
        }
        // Gain regained per frame, set so that a climb from 0 to 1 would take RELEASE_SECONDS at
        // any output rate.
        const float release = 1.0f / (AudioPool::RELEASE_SECONDS * static_cast<float>(rate));
        for (int f = 0; f < frames; ++f) {
            float* frame = out + static_cast<std::size_t>(f) * outputChannels;
            float peak = 0;
            for (int c = 0; c < outputChannels; ++c) peak = std::max(peak, std::abs(frame[c]));
            // The release comes first and the peak check second, so the gain used on this frame
            // already holds its peak at LIMIT. One gain serves all channels of the frame, which
            // keeps the balance between the sides.
            limiterGain = std::min(1.0f, limiterGain + release);
            if (peak * limiterGain > AudioPool::LIMIT) limiterGain = AudioPool::LIMIT / peak;
            for (int c = 0; c < outputChannels; ++c) {
                frame[c] = std::clamp(frame[c] * limiterGain, -1.0f, 1.0f);
            }
        }
    }
};

TEST(AudioPoolTest, StepMixMatchesTheSampleBySampleMixWithinAHairAtEveryLayout) {
    std::string error;
    const auto music = engine::LoadWav(
        std::filesystem::path(TESSAROO_RESOURCE_DIR) / "Sounds" / "Music.wav", error);
    ASSERT_TRUE(music) << error;
    const auto clear = engine::LoadWav(
        std::filesystem::path(TESSAROO_RESOURCE_DIR) / "Sounds" / "ClearLine.wav", error);
    ASSERT_TRUE(clear) << error;
    // A stereo loop of a few frames: its seam comes round every few output frames.
    std::vector<std::int16_t> seam;
    // Fourteen values make seven stereo frames. The modulo keeps them between -30000 and 29999,
    // within 16 bits, with big jumps that would expose a wrong blend at the seam.
    for (int i = 0; i < 14; ++i)
        seam.push_back(static_cast<std::int16_t>((i * 9871) % 60000 - 30000));
    const auto shortLoop = Clip(8000, 2, seam);
    // Far above the output rate: each step jumps several clip frames.
    std::vector<std::int16_t> fast(9001);
    // At 12 clip frames a step, the 9001 frames end after 751 output frames, in the middle of a
    // 96-frame chunk.
    for (std::size_t i = 0; i < fast.size(); ++i)
        fast[i] = static_cast<std::int16_t>((i * 37) % 20000);
    const auto high = Clip(96000, 1, fast);
    struct Case {
        const char* name;
        int rate, channels, chunk;
        std::vector<OracleSource> sources;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"music past its loop, 44.1 kHz to 48 kHz stereo",
         48000,
         2,
         2048,
         {{music, 0, 0.3f, true}, {clear, 0, 1, false}},
         20.5},
        {"music and a clear at the clips' own rate",
         44100,
         2,
         1024,
         {{music, 0, 0.3f, true}, {clear, 0, 1, false}},
         3},
        {"a short stereo loop to mono, odd chunks", 44100, 1, 333, {{shortLoop, 0, 0.8f, true}}, 2},
        {"a short stereo loop to six channels", 22050, 6, 500, {{shortLoop, 0, 0.5f, true}}, 1},
        {"a fast clip that ends, and a loop of it",
         8000,
         2,
         96,
         {{high, 0, 1, false}, {high, 0, 0.5f, true}},
         2},
        {"a pile-up the limiter squeezes",
         48000,
         2,
         1024,
         {{clear, 0, 1, false}, {clear, 0, 1, false}, {clear, 0, 1, false}, {music, 0, 1, true}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioPool pool;
        pool.SetDeviceMixing(true);
        // The oracle gets its own copy of the sources, so its positions move on while the case
        // keeps its starting values.
        OracleMix oracle{c.sources};
        // A fresh pool hands out its sources from 0 up, so source i of the pool matches source i
        // of the oracle in the final comparison.
        for (const OracleSource& s : c.sources) pool.Play(s.clip, s.volume, s.loop);
        const std::size_t samples = static_cast<std::size_t>(c.chunk) * c.channels;
        std::vector<float> ours(samples), theirs(samples);
        float worst = 0;
        // Cut down to whole chunks: 20.5 s at 48000 in chunks of 2048 is 480, or 20.48 s.
        const int chunks = static_cast<int>(c.seconds * c.rate / c.chunk);
        for (int k = 0; k < chunks; ++k) {
            pool.Mix(ours.data(), c.chunk, c.rate, c.channels);
            oracle.Mix(theirs.data(), c.chunk, c.rate, c.channels);
            for (std::size_t i = 0; i < samples; ++i) {
                worst = std::max(worst, std::abs(ours[i] - theirs[i]));
            }
        }
        // -100 dBFS: far under what a 16-bit sample can tell apart.
        EXPECT_LT(worst, 1e-5f);
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            EXPECT_EQ(pool.IsPlaying(static_cast<int>(i)), oracle.sources[i].playing) << i;
        }
    }
}

}  // namespace
