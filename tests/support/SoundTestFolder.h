#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/AudioManager.h"
#include "game/util/AudioIndex.h"

namespace soundtest {

constexpr int RATE = 1000;

// Each identifier's clip lasts a different time, so how long a source stays
// busy tells which clip it plays; the extra 5 ms keeps every end between frames.
inline double LengthOf(Tessaroo::AudioIndex index) {
    return 0.1 * (static_cast<int>(index) + 1) + 0.005;
}

inline void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono PCM file of quiet noise-free samples.
inline std::vector<char> Wav(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * RATE + 0.5);
    std::vector<char> out;
    const auto add = [&](const char* id) { out.insert(out.end(), id, id + 4); };
    add("RIFF");
    Put(out, 36 + frames * 2, 4);
    add("WAVE");
    add("fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, RATE, 4);
    Put(out, RATE * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    add("data");
    Put(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) Put(out, 100, 2);
    return out;
}

// A resource folder of its own holding Sounds/<Identifier>.wav for every
// identifier with a clip, where the audio manager looks, and the music loop;
// removed with the object.
struct SoundFolder {
    std::filesystem::path root;

    explicit SoundFolder(const std::string& tag) {
        root = std::filesystem::temp_directory_path() /
               ("tessaroo-sounds-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Sounds");
        for (int i = 0; i < Tessaroo::AUDIO_INDEX_COUNT; ++i) {
            const auto index = static_cast<Tessaroo::AudioIndex>(i);
            const std::string_view path = Tessaroo::AudioManager::ClipPath(index);
            if (!path.empty()) Write(std::string(path) + ".wav", Wav(LengthOf(index)));
        }
        Write("Sounds/Music.wav", Wav(MUSIC_SECONDS));
    }
    static constexpr double MUSIC_SECONDS = 0.25;
    ~SoundFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    void Write(const std::string& relative, const std::vector<char>& bytes) const {
        std::ofstream(root / relative, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(root / relative); }
};

}  // namespace soundtest
