#pragma once

#include <string_view>

#include "game/services/AdFormat.h"

namespace Tessaroo {

// The events an ad network delivers, on the main thread.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void OnAdLoaded(AdFormat format) = 0;
    virtual void OnAdFailedToLoad(AdFormat format, std::string_view message) = 0;
    virtual void OnAdOpened(AdFormat format) = 0;
    virtual void OnAdClosed(AdFormat format) = 0;
    virtual void OnUserEarnedReward() = 0;
    virtual void OnPaidEvent(AdFormat format, const AdValue& value) = 0;
};

}  // namespace Tessaroo
