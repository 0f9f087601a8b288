#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ToolTests {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// The asset tools are built beside the game.
inline fs::path ToolPath(const std::string& name) {
    return fs::path(TESSAROO_BINARY).parent_path() / name;
}

inline fs::path SourceRoot() {
    return fs::path(TESSAROO_RESOURCE_DIR).parent_path();
}

// A scratch folder per test, removed afterwards.
struct ScratchDir {
    fs::path path = fs::temp_directory_path() /
                    ("tessaroo-tool-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScratchDir() { fs::create_directories(path); }
    ~ScratchDir() { fs::remove_all(path); }
};

inline Outcome RunTool(const std::string& tool, const std::string& args, const fs::path& dir) {
    const fs::path log = dir / "tool-output.txt";
    const std::string command =
        "'" + ToolPath(tool).string() + "' " + args + " >'" + log.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

inline std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs a generator twice on one source written to `dir`, into the folders
// dir/a and dir/b, so a test can compare what the two runs made.
inline void GenerateTwice(const std::string& tool, const std::string& sourceName,
                          const std::string& sourceText, const fs::path& dir) {
    const fs::path source = dir / sourceName;
    WriteText(source, sourceText);
    for (const char* out : {"a", "b"}) {
        const Outcome run =
            RunTool(tool, "--source " + Quoted(source) + " --out " + Quoted(dir / out), dir);
        ASSERT_EQ(run.status, 0) << run.output;
    }
}

}  // namespace ToolTests
