/*
 * Reads a regular file into a byte vector and turns open, type and read failures into a message
 * for the caller.
 */
#include "engine/resources/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot open (") + std::strerror(errno) + ")";
        return false;
    }
    // A folder opens too, and has no size to read.
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    // Tests ec from the size query first, since the second type check overwrites it.
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        error = "cannot read (not a file)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes.
    if (size > 0 &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read";
        return false;
    }
    return true;
}

}  // namespace engine
