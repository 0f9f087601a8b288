/*
 * Gives the running test an empty resource folder of its own and fills it with files, so that an
 * app can be started on made-up resources.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace guidetest {

// A fresh resource folder per test: ctest runs the tests as parallel processes.
inline std::filesystem::path FreshResourceDir() {
    // Null outside a running test, so call this from a test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("guide_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    for (char& c : name) {
        // Parameterized test names contain slashes, which would otherwise split the name into
        // nested folders.
        if (c == '/') c = '_';
    }
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace guidetest
