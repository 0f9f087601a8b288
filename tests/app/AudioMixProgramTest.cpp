// The mix keeps its headroom: the loudest scripted moments of a round, played
// headless with the sound mixed as a device would, never reach full scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The peak is in dBFS and the limiter in dB, as the program's meter line prints them.
struct Meter {
    unsigned long long samples = 0, clamped = 0;
    double peak = 0, limiter = 0;
};

Meter PlayMetered(const fs::path& dir, const std::string& script) {
    const fs::path file = fs::path(TESSAROO_TEST_DATA_DIR).parent_path() / "scenarios" / script;
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    // A first line starting with "#!" carries the script's own command-line flags; without it none
    // are added.
    const std::string args = first.rfind("#!", 0) == 0 ? first.substr(2) : "";
    const testsupport::Outcome run =
        testsupport::Run(testsupport::Command("--headless --audio-meter --data-dir " +
                                              testsupport::Quoted(dir / "data") + " " + args +
                                              " --script " + testsupport::Quoted(file)),
                         dir);
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream output(run.output);
    Meter m;
    for (std::string line; std::getline(output, line);) {
        // sscanf returns how many fields it stored, so only a line that yields all four numbers
        // ends the search.
        if (std::sscanf(line.c_str(),
                        "audio meter: %llu samples, peak %lf dBFS, %llu clamped, limiter down to "
                        "%lf dB",
                        &m.samples, &m.peak, &m.clamped, &m.limiter) == 4) {
            return m;
        }
    }
    ADD_FAILURE() << "no meter line in " << run.output;
    return m;
}

TEST(AudioMixProgramTest, ClearsStreaksAndTheGameOverStayBelowFullScale) {
    for (const char* script : {"loud_clear.txt", "game_over.txt"}) {
        SCOPED_TRACE(script);
        // A new folder for each script keeps one run's saved data out of the next.
        const testsupport::TempFolder folder;
        const Meter m = PlayMetered(folder.Path(), script);
        // A run that mixed next to nothing would also clamp nothing, so more than 88200 samples
        // are required first.
        EXPECT_GT(m.samples, 44100u * 2) << "seconds of sound were mixed";
        EXPECT_EQ(m.clamped, 0u);
        // Full scale is 0 dBFS; with the check below, the peak must lie strictly between -12 and
        // 0.
        EXPECT_LT(m.peak, 0.0);
        EXPECT_GT(m.peak, -12.0) << "the session was loud enough to prove something";
    }
}

}  // namespace
