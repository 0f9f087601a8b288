// tessaroo-sound: renders the game's sound effects from their editable
// source, so the WAVs under resources/Sounds are always made, never edited.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SoundError.h"
#include "SoundOptions.h"
#include "SoundSource.h"
#include "Synth.h"
#include "WavFile.h"
#include "WaveStats.h"

#ifndef TESSAROO_SOUND_SOURCE
#define TESSAROO_SOUND_SOURCE "tools/sound/sounds.json"
#endif
#ifndef TESSAROO_SOUND_DIR
#define TESSAROO_SOUND_DIR "resources/Sounds"
#endif

using namespace Tessaroo::Sound;

namespace {

namespace fs = std::filesystem;

bool SameBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> old{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    return old.size() == bytes.size() &&
           std::equal(old.begin(), old.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Written beside the target and renamed over it, so a reader never sees half a file.
void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw SoundError(temp.string() + ": cannot write");
    }
    std::error_code error;
    fs::rename(temp, file, error);
    if (error) throw SoundError(file.string() + ": cannot replace (" + error.message() + ")");
}

int Render(const SoundOptions& options) {
    int sampleRate = 0;
    std::vector<SoundPlan> plans = SoundSource::Load(options.source, sampleRate);
    for (const std::string& name : options.only) {
        if (std::none_of(plans.begin(), plans.end(),
                         [&](const SoundPlan& s) { return s.name == name; })) {
            throw SoundError(options.source + ": no sound named \"" + name + "\"");
        }
    }
    if (!options.only.empty()) {
        std::erase_if(plans, [&](const SoundPlan& s) { return !options.only.contains(s.name); });
    }
    if (options.list) {
        for (const SoundPlan& plan : plans) {
            std::cout << plan.index << " " << plan.name << " " << plan.clip << " " << plan.name
                      << ".wav " << plan.duration << "\n";
        }
        return 0;
    }
    std::error_code error;
    fs::create_directories(options.out, error);
    if (error) throw SoundError(options.out + ": cannot create (" + error.message() + ")");
    int written = 0;
    for (const SoundPlan& plan : plans) {
        const std::vector<std::int16_t> samples = RenderSound(plan, sampleRate);
        const std::vector<std::uint8_t> wav = EncodeWav(samples, sampleRate);
        const fs::path file = fs::path(options.out) / (plan.name + ".wav");
        if (!SameBytes(file, wav)) {
            WriteFile(file, wav);
            ++written;
        }
        if (options.stats) {
            std::printf("%-16s %s\n", plan.name.c_str(),
                        WaveStats::Of(samples, sampleRate).Line().c_str());
        }
    }
    std::cout << "tessaroo-sound: " << plans.size() << " sounds, " << written << " changed, in "
              << options.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SoundOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto problem =
            SoundOptions::Parse(args, TESSAROO_SOUND_SOURCE, TESSAROO_SOUND_DIR, options)) {
        std::cerr << "tessaroo-sound: " << *problem << "\n" << SoundOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << SoundOptions::Usage();
        return 0;
    }
    try {
        return Render(options);
    } catch (const std::exception& e) {
        std::cerr << "tessaroo-sound: " << e.what() << "\n";
        return 1;
    }
}
