#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Tessaroo {

// One remote-configuration value: a flag, a whole number or a text.
using RemoteValue = std::variant<bool, std::int64_t, std::string>;

}  // namespace Tessaroo
