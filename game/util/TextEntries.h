#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace Tessaroo::TextEntries {

// A whole entry as a decimal integer; nothing for anything else.
inline std::optional<int> ParseInt(std::string_view entry) {
    int value = 0;
    const char* end = entry.data() + entry.size();
    const auto [ptr, error] = std::from_chars(entry.data(), end, value);
    if (entry.empty() || error != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Calls `visit(index, entry)` for the comma-separated entries of `text`, at most `limit`.
template <class Visit>
void ForEach(std::string_view text, int limit, Visit visit) {
    std::size_t start = 0;
    for (int index = 0; index < limit; ++index) {
        const std::size_t comma = text.find(',', start);
        const std::size_t stop = comma == std::string_view::npos ? text.size() : comma;
        visit(index, text.substr(start, stop - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace Tessaroo::TextEntries
