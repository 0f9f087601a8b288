/*
 * Compares the new bytes with the file on disk and replaces it, through a temporary neighbour,
 * only when they differ.
 */
#include "tools/common/GeneratedFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Tessaroo::Tools {

namespace {

bool SameBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened, such as one not made yet, counts as different and so gets
    // written.
    if (!in) return false;
    const std::vector<char> old{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    // Sizes go first because std::equal would otherwise read past the end of a shorter bytes. The
    // cast matters where char is signed: 0x89 would read as -119, not 137.
    return old.size() == bytes.size() &&
           std::equal(old.begin(), old.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

bool UpdateGeneratedFile(const std::filesystem::path& file,
                         const std::vector<std::uint8_t>& bytes) {
    if (SameBytes(file, bytes)) return false;
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(temp.string() + ": cannot write");
    }
    std::error_code error;
    std::filesystem::rename(temp, file, error);
    if (error) {
        throw std::runtime_error(file.string() + ": cannot replace (" + error.message() + ")");
    }
    return true;
}

}  // namespace Tessaroo::Tools
