#pragma once

#include <string>
#include <string_view>

#include "game/services/ServiceLog.h"

namespace Tessaroo {

// The install-attribution service, simulated: it remembers that it was
// started and for which application. The developer key is kept in memory for
// the service only: never logged, written or handed back.
class InstallAttribution {
public:
    explicit InstallAttribution(ServiceLog log);

    void SetDevKey(std::string_view devKey);
    void SetAppId(std::string_view appId);
    // False (and not started) without a key or an application identifier.
    bool Init(std::string_view devKey, std::string_view callbackObject);

    bool IsStarted() const { return _started; }
    const std::string& AppId() const { return _appId; }
    const std::string& CallbackObject() const { return _callbackObject; }

private:
    ServiceLog _log;
    std::string _devKey;
    std::string _appId;
    std::string _callbackObject;
    bool _started = false;
};

}  // namespace Tessaroo
