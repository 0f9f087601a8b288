#pragma once

#include <cstdint>

namespace Tessaroo {

// The in-round task kinds the board reports, with the task table's numbers.
enum class BoardTaskType : std::int32_t {
    COMBO = 0,
    POINT = 1,
    LINES2 = 2,
    LINES3 = 3,
    LINES4 = 4,
};

}  // namespace Tessaroo
