#include "game/services/ServiceLog.h"

#include <cstdio>

#include "game/util/WoodUitl.h"

namespace Tessaroo {

ServiceLog ServiceLog::Standard(const WoodConfig& config) {
    ServiceLog log;
    log.error = [](std::string_view text) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    };
    log.debug = [&config](std::string_view text) { WoodUitl::LogError(config, text); };
    return log;
}

}  // namespace Tessaroo
