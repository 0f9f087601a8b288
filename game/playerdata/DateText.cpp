/*
 * Splits a slash-separated date into three integers by cutting one part off the front of the view
 * per pass, giving up at the first misfit.
 */
#include "game/playerdata/DateText.h"

#include <charconv>

namespace Tessaroo {

std::optional<std::array<int, 3>> DateText::Split(std::string_view text) {
    std::array<int, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t slash = text.find('/');
        const bool last = i + 1 == parts.size();
        // Exactly two separators.
        if (last != (slash == std::string_view::npos)) return std::nullopt;
        const std::string_view part = last ? text : text.substr(0, slash);
        // from_chars would take a leading '-'; a date part is digits only.
        if (part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // Trailing characters are refused here: in "12x/1/2" from_chars stops at the x and reports
        // no error.
        if (error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
        if (!last) text.remove_prefix(slash + 1);
    }
    return parts;
}

}  // namespace Tessaroo
