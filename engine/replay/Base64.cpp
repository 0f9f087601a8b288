/*
 * Turns bytes into Base64 text and back, three bytes to four digits at a time, through a 24-bit
 * group held in a 32-bit integer. Both directions use one alphabet string, where a digit's value
 * is its index. Decoding is strict: one bad character or misplaced '=' discards the whole result.
 */
#include "engine/replay/Base64.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    const auto at = ALPHABET.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < n) group |= static_cast<unsigned char>(bytes[i + k]);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 digits and the rest is padding: the single byte 0x41 makes the
            // group 0x410000, whose top two digits are 16 and 16, giving "QQ==".
            out += k <= n ? ALPHABET[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++padding;
            } else {
                if (padding > 0) return std::nullopt;
                value = ValueOf(c);
                if (value < 0) return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Each '=' shifted in six zero bits and means one byte less: "QQ==" has two, so only the
        // top byte, 0x41, comes out.
        for (int k = 0; k < 3 - padding; ++k) {
            out += static_cast<char>((group >> (16 - 8 * k)) & 0xff);
        }
    }
    return out;
}

}  // namespace engine
