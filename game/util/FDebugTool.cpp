/*
 * Writes numbered error lines to the app's log.
 */
#include "game/util/FDebugTool.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace Tessaroo {

void FDebugTool::E(std::string_view msg, bool /*showOnUI*/) {
    // The first call writes number 0 and leaves Count() at 1.
    _app.Extension<engine::Log>().Write("FDebug " + std::to_string(_counter++) + ": " +
                                        std::string(msg));
}

}  // namespace Tessaroo
