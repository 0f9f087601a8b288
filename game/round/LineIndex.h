#pragma once

#include <climits>
#include <cstdint>

// POSIX's <limits.h> defines LINE_MAX (a text line length) as a macro, which
// would swallow the praise level of that name; <limits.h> is include-guarded,
// so once undone here it stays undone.
#undef LINE_MAX

namespace Tessaroo {

// Praise levels: the value is the number of rows plus columns one drop
// completed. The top level is LINE_MAXIMUM because <climits> owns LINE_MAX.
enum class LineIndex : std::int32_t {
    LINE_BASE = 1,
    LINE_GOOD = 2,
    LINE_COOL = 3,
    LINE_EXCELLENT = 4,
    LINE_AMAZING = 5,
    LINE_MAXIMUM = 6,
};

}  // namespace Tessaroo
