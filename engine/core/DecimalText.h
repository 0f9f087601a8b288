#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decimal numbers to and from text the same way on every platform and in
// every locale: the whole text must be the number (no spaces, no '+').
std::optional<double> ParseDecimal(std::string_view text);
// The shortest text that reads back as the same double ("0.5", "1e+20").
std::string DecimalText(double value);

}  // namespace engine
