#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempFolder.h"

namespace dealtest {

namespace fs = std::filesystem;

// A fresh folder per test with its json/ subfolder.
inline fs::path FreshDir(std::string_view tag) {
    const fs::path dir = testsupport::FreshTestDir(tag);
    fs::create_directories(dir / "json");
    return dir;
}

// Type 0 is one cell; type t above 0 is a horizontal bar of this many cells,
// so whether a type fits is a question of the longest free run in a row.
inline int BarLength(int type) {
    return type == 0 ? 1 : 2 + (type - 1) % 4;
}

inline std::string BarCatalogue(int count) {
    std::string text = "{\"typeList\": [";
    for (int t = 0; t < count; ++t) {
        const int length = BarLength(t);
        text += t == 0 ? "" : ",";
        text += "{\"type\": " + std::to_string(t) +
                ", \"headPosX\": " + std::to_string(-(length - 1) / 2.0) +
                ", \"headPosY\": 0, \"coords\": [";
        for (int c = 0; c < length; ++c) {
            text += (c == 0 ? "" : ",") + std::string("{\"coordX\": 0, \"coordY\": ") +
                    std::to_string(c) + "}";
        }
        text += "]}";
    }
    return text + "]}";
}

inline std::string Band(int id, int minScore, int maxScore, const std::vector<int>& types) {
    std::string text = "{\"ID\": " + std::to_string(id) +
                       ", \"minScore\": " + std::to_string(minScore) +
                       ", \"maxScore\": " + std::to_string(maxScore) + ", \"blockIDs\": [";
    for (std::size_t i = 0; i < types.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(types[i]);
    }
    return text + "]}";
}

inline std::string Pool(const std::vector<std::string>& bands) {
    std::string text = "[";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        text += (i == 0 ? "" : ",") + bands[i];
    }
    return text + "]";
}

inline void WritePool(const fs::path& dir, int pool, const std::string& json) {
    testsupport::WriteText(
        dir / "json" / ("ideas" + std::to_string(pool) + "_gameBlockCreatedata.json"), json);
}

}  // namespace dealtest
