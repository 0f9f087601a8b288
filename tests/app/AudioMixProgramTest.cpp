// The mix keeps its headroom: the loudest scripted moments of a round, played
// headless with the sound mixed as a device would, never reach full scale.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/services/ServiceTestFolder.h"

namespace {

namespace fs = std::filesystem;

struct Meter {
    unsigned long long samples = 0, clamped = 0;
    double peak = 0, limiter = 0;
};

Meter PlayMetered(const fs::path& dir, const std::string& script) {
    const fs::path file = fs::path(TESSAROO_TEST_DATA_DIR).parent_path() / "scenarios" / script;
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    const std::string args = first.rfind("#!", 0) == 0 ? first.substr(2) : "";
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string("'") + TESSAROO_BINARY +
                                "' --headless --audio-meter --data-dir '" +
                                (dir / "data").string() + "' " + args + " --script '" +
                                file.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << services_test::ReadAll(err);
    Meter m;
    for (const std::string& line : services_test::ReadLines(err)) {
        if (std::sscanf(line.c_str(),
                        "audio meter: %llu samples, peak %lf dBFS, %llu clamped, limiter down to "
                        "%lf dB",
                        &m.samples, &m.peak, &m.clamped, &m.limiter) == 4) {
            return m;
        }
    }
    ADD_FAILURE() << "no meter line in " << services_test::ReadAll(err);
    return m;
}

TEST(AudioMixProgramTest, ClearsStreaksAndTheGameOverStayBelowFullScale) {
    for (const char* script : {"loud_clear.txt", "game_over.txt"}) {
        SCOPED_TRACE(script);
        const services_test::TempFolder folder;
        const Meter m = PlayMetered(folder.Path(), script);
        EXPECT_GT(m.samples, 44100u * 2) << "seconds of sound were mixed";
        EXPECT_EQ(m.clamped, 0u);
        EXPECT_LT(m.peak, 0.0);
        EXPECT_GT(m.peak, -12.0) << "the session was loud enough to prove something";
    }
}

}  // namespace
