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
#include "tools/common/GeneratedFile.h"

#ifndef TESSAROO_SOUND_SOURCE
// Used unless the build defines its own path. Being relative, it resolves against the working
// directory.
#define TESSAROO_SOUND_SOURCE "tools/sound/sounds.json"
#endif
#ifndef TESSAROO_SOUND_DIR
#define TESSAROO_SOUND_DIR "resources/Sounds"
#endif

using namespace Tessaroo::Sound;

namespace {

namespace fs = std::filesystem;

// Loads the plans, narrows them to the requested names, then either lists them or renders and
// writes each one. Failures leave as exceptions, which main turns into an exit code.
int Render(const SoundOptions& options) {
    int sampleRate = 0;
    std::vector<SoundPlan> plans = SoundSource::Load(options.source, sampleRate);
    // Runs before the filter below and before anything is written, so an unknown name stops the
    // run instead of quietly matching no sound.
    for (const std::string& name : options.only) {
        if (std::none_of(plans.begin(), plans.end(),
                         [&](const SoundPlan& s) { return s.name == name; })) {
            throw SoundError(options.source + ": no sound named \"" + name + "\"");
        }
    }
    // An empty set means every sound, so it must skip the filter, which would otherwise erase all
    // plans.
    if (!options.only.empty()) {
        std::erase_if(plans, [&](const SoundPlan& s) { return !options.only.contains(s.name); });
    }
    // Returns before the output directory is created, so listing writes no files.
    if (options.list) {
        for (const SoundPlan& plan : plans) {
            std::cout << plan.index << " " << plan.name << " " << plan.clip << " " << plan.name
                      << ".wav " << plan.duration << "\n";
        }
        return 0;
    }
    // With an error code the call reports failure here, and the message can name the directory.
    // One that already exists is no error.
    std::error_code error;
    fs::create_directories(options.out, error);
    if (error) throw SoundError(options.out + ": cannot create (" + error.message() + ")");
    int written = 0;
    for (const SoundPlan& plan : plans) {
        const std::vector<std::int16_t> samples = RenderSound(plan, sampleRate);
        const std::vector<std::uint8_t> wav = EncodeWav(samples, sampleRate);
        const fs::path file = fs::path(options.out) / (plan.name + ".wav");
        // Only files reported as updated count towards the "changed" total.
        if (Tessaroo::Tools::UpdateGeneratedFile(file, wav)) ++written;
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

// Exit codes: 0 for success, help or a listing, 1 when Render throws, 2 for a bad command line.
int main(int argc, char** argv) {
    SoundOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A returned value is the problem text; an empty result means the options can be used.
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
