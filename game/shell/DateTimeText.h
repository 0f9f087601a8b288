#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Tessaroo {

// A local date and time as stored text: the short date, a space and the
// time of day ("12/23/2026 9:05:07").
struct DateTimeText {
    static std::string Format(const engine::DateTime& time);
    // Nothing for text of another form or a date that does not exist.
    static std::optional<engine::DateTime> Parse(std::string_view text);
};

}  // namespace Tessaroo
