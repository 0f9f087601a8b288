#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Tessaroo {

// A short date text: three decimal numbers joined by "/" ("12/23/2026").
// Only the numbers matter here; their order is the platform's.
class DateText {
public:
    // The three numbers in text order, or nothing when the text is not of
    // that form (empty, missing part, sign, space, letters, overflow).
    static std::optional<std::array<int, 3>> Split(std::string_view text);
    static bool IsValid(std::string_view text) { return Split(text).has_value(); }
};

}  // namespace Tessaroo
