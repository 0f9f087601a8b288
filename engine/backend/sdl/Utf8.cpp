/*
 * Decodes one UTF-8 character per call, moving the caller's index at least one byte so that a loop
 * over the text ends. The index must lie inside the text on entry, as the lead byte is read
 * unchecked.
 */
#include "engine/backend/sdl/Utf8.h"

namespace engine {

char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // The least value that needs this length: C0 80 decodes to 0, below 0x80, and is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    if (at + length > text.size()) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return REPLACEMENT_CHARACTER;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    at += length;
    return value;
}

}  // namespace engine
