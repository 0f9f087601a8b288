#include "game/util/FDebugTool.h"

#include <cstdio>

namespace Tessaroo {

void FDebugTool::E(std::string_view msg, bool /*showOnUI*/) {
    std::fprintf(stderr, "FDebug %d: %.*s\n", _counter++, static_cast<int>(msg.size()), msg.data());
}

}  // namespace Tessaroo
