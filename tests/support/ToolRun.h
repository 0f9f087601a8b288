#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace ToolTests {

namespace fs = std::filesystem;

using testsupport::Outcome;
using testsupport::Quoted;
using testsupport::ReadBytes;
using testsupport::SourceRoot;
using testsupport::ToolPath;
using testsupport::WriteText;

// A scratch folder per test, removed afterwards.
struct ScratchDir {
    testsupport::TempFolder folder{"tool"};
    const fs::path& path = folder.Path();
};

inline Outcome RunTool(const std::string& tool, const std::string& args, const fs::path& dir) {
    return testsupport::Run(testsupport::Command(args, ToolPath(tool)), dir);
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
