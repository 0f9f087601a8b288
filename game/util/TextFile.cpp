/*
 * Loads a whole file as text or parsed JSON, turning open, read and parse failures into a
 * DataError with the path.
 */
#include "game/util/TextFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/util/DataError.h"

namespace Tessaroo {

std::string TextFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw DataError(path.string(), "cannot open the file");
    }
    std::ostringstream text;
    // For an empty file this sets failbit on text, not on in, so Read returns an empty string.
    text << in.rdbuf();
    if (in.bad()) {
        throw DataError(path.string(), "cannot read the file");
    }
    return text.str();
}

nlohmann::json TextFile::ReadJson(const std::filesystem::path& path) {
    const std::string text = Read(path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path.string(), std::string("malformed JSON: ") + e.what());
    }
}

}  // namespace Tessaroo
