#include "game/services/InstallAttribution.h"

#include <utility>

namespace Tessaroo {

InstallAttribution::InstallAttribution(ServiceLog log) : _log(std::move(log)) {}

void InstallAttribution::SetDevKey(std::string_view devKey) {
    _devKey = devKey;
}

void InstallAttribution::SetAppId(std::string_view appId) {
    _appId = appId;
}

bool InstallAttribution::Init(std::string_view devKey, std::string_view callbackObject) {
    if (devKey.empty() || devKey != _devKey || _appId.empty()) {
        _log.Debug("attribution not started: key or application identifier missing");
        return false;
    }
    _callbackObject = callbackObject;
    _started = true;
    _log.Debug("attribution started for " + _appId);
    return true;
}

}  // namespace Tessaroo
