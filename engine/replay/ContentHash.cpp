/*
 * Folds bytes into one 64-bit state with xor and multiply steps and prints it as hex. Everything
 * goes through Add, which keeps mixing into the same state, so the order and the split of the
 * calls are part of the result. An unreadable file or folder gives no hash instead of a partial
 * one.
 */
#include "engine/replay/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace engine {

namespace {
constexpr std::uint64_t PRIME = 0x100000001b3ull;
}  // namespace

void ContentHash::Add(std::string_view bytes) {
    // Eight bytes a step, each step mixed so that neither order nor position is lost.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        for (int b = 0; b < 8; ++b) {
            // Low byte first whatever the machine's byte order; the unsigned char cast keeps bytes
            // of 0x80 and up from sign-extending over the others.
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
        }
        _state = (_state ^ word) * PRIME;
        // A multiplication carries only upwards, so this brings high bits back down for the next
        // word.
        _state ^= _state >> 29;
    }
    for (; i < bytes.size(); ++i) {
        _state = (_state ^ static_cast<unsigned char>(bytes[i])) * PRIME;
    }
    // The length, so "ab" + "c" and "a" + "bc" differ.
    _state = (_state ^ bytes.size()) * PRIME;
}

bool ContentHash::AddFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // The block size is part of the hash, since each Add also mixes in its length: content over 1
    // MiB is mixed differently here than in one Add call.
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0) Add(std::string_view(buffer.data(), got));
    }
    return in.eof();
}

std::string ContentHash::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_state));
    return text;
}

std::string ContentHash::OfText(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.Hex();
}

std::optional<std::string> ContentHash::OfFile(const std::filesystem::path& file) {
    ContentHash hash;
    if (!hash.AddFile(file)) return std::nullopt;
    return hash.Hex();
}

std::optional<std::string> ContentHash::OfFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder));
    }
    if (ec) return std::nullopt;
    // Directory iteration has no fixed order, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    ContentHash hash;
    for (const auto& file : files) {
        hash.Add(file.generic_string());
        if (!hash.AddFile(folder / file)) return std::nullopt;
    }
    return hash.Hex();
}

}  // namespace engine
