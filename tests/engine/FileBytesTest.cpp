// Whole files in one read: every byte as stored, and a clear reason when not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(FileBytes, ReadsEveryByteOrSaysWhyNot) {
    testsupport::TempFolder folder{"filebytes"};
    // The length 14 is given because the NUL at index 4 would otherwise end the string after RIFF.
    // The bytes behind it include a CR LF pair, which a text-mode read may alter.
    const std::string stored("RIFF\0\xff\r\n\x1a tail", 14);
    std::ofstream(folder.Path() / "clip.wav", std::ios::binary) << stored;
    std::ofstream(folder.Path() / "empty.bin", std::ios::binary);

    // Starts with contents so that a read which appended instead of replacing would show.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    ASSERT_TRUE(engine::ReadFileBytes(folder.Path() / "clip.wav", bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), stored);

    // The vector still holds clip.wav here, so an empty file has to clear it and still count as
    // success.
    ASSERT_TRUE(engine::ReadFileBytes(folder.Path() / "empty.bin", bytes, error)) << error;
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(engine::ReadFileBytes(folder.Path() / "missing.wav", bytes, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(engine::ReadFileBytes(folder.Path(), bytes, error));  // a folder
}

}  // namespace
