#include "engine/core/DecimalText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

// The browser build's C++ library converts only integers with <charconv>;
// there the C functions stand in (its C locale never changes).
#if defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__)

std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string DecimalText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

#else

std::optional<double> ParseDecimal(std::string_view text) {
    // from_chars takes neither a sign '+', leading space nor hexadecimal.
    if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
    if (text.find_first_of("xX \t\n") != std::string_view::npos) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

std::string DecimalText(double value) {
    char buffer[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

#endif

}  // namespace engine
