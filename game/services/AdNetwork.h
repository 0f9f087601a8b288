#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/services/AdFormat.h"

namespace Tessaroo {

class AdNetworkListener;

// What the game needs of an ad network: one ad object per format, created,
// loaded, shown and destroyed. Results come back through the listener; a show
// of an ad that is not loaded does nothing and reports nothing.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetListener(AdNetworkListener* listener) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void SetTestDevices(const std::vector<std::string>& deviceIds) = 0;

    // A banner shows itself at the bottom once loaded.
    virtual void Create(AdFormat format, const std::string& unitId) = 0;
    virtual void Destroy(AdFormat format) = 0;
    virtual bool Exists(AdFormat format) const = 0;
    virtual void Load(AdFormat format) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    virtual void Show(AdFormat format) = 0;
};

}  // namespace Tessaroo
