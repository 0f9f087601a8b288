#pragma once

#include <optional>
#include <string>

namespace Tessaroo {

// A single-parameter event waiting for the analytics service to be known to work.
struct HeldEvent {
    std::string str1;                 // event name
    std::optional<std::string> str2;  // parameter key
    std::optional<std::string> str3;  // parameter value
};

}  // namespace Tessaroo
