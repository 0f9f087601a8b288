/*
 * Builds the standard log by binding both callbacks to the app by reference, so the app must
 * outlive every copy.
 */
#include "game/services/ServiceLog.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include "game/util/WoodUitl.h"

namespace Tessaroo {

ServiceLog ServiceLog::Standard(engine::App& app) {
    ServiceLog log;
    log.error = [&sink = app.Extension<engine::Log>()](std::string_view text) { sink.Write(text); };
    log.debug = [&app](std::string_view text) { WoodUitl::LogError(app, text); };
    return log;
}

}  // namespace Tessaroo
