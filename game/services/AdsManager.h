#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/services/AdNetworkListener.h"
#include "game/services/AdsSettings.h"
#include "game/services/ServiceLog.h"

namespace engine {
class App;
class Behaviour;
}  // namespace engine

namespace Tessaroo {

class AdNetwork;
class AnalyticsSink;

// The game's one contact with the ad network: a banner, one preloaded
// interstitial and one preloaded rewarded video, reloaded after use and
// retried when a load fails. The app's one instance is
// app.Extension<AdsManager>(); nothing happens before Start.
class AdsManager : private AdNetworkListener {
public:
    explicit AdsManager(engine::App& app);
    ~AdsManager() override;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // The local simulation with the "settings" resource's "ads" section.
    void Start();
    // A second Start does nothing, as a second ad object would.
    void Start(const AdsSettings& settings, std::unique_ptr<AdNetwork> network, ServiceLog log);
    bool IsStarted() const { return _started; }

    void RequestBanner();
    // After the ad removal was bought: the banner and interstitial are gone for this run.
    void RemoveAD();
    void RequestInterstitial();
    bool IsInterstitialLoaded() const;
    // Callers check IsInterstitialLoaded (and the ad removal) first.
    void ShowInterstitial(std::function<void()> actionClose);
    void RequestRewardBasedVideo();
    bool IsRewardVideoLoaded() const;
    // Exactly one of the two runs when the video closes; a new call replaces
    // the pending pair. If the video cannot be shown, neither runs.
    void ShowRewardVideo(std::function<void()> actionSuccess, std::function<void()> actionFailure);

    // Raised each time a rewarded video finishes loading.
    int AddOnAdLoaded(std::function<void()> handler);
    void RemoveOnAdLoaded(int handlerId);

    // Where the revenue of paid impressions goes, bypassing the held-event queue; not owned.
    void SetAnalyticsSink(AnalyticsSink* sink) { _analytics = sink; }

    bool IsDisenable() const { return _isDisenable; }
    bool HasRequestBanner() const { return hasRequestBanner; }
    bool IsInterstitialRequesting() const { return _isInterstitialRequesting; }
    int ReLoadInterstitialAD() const { return reLoadInterstitialAD; }
    int ReLoadRewardAD() const { return reLoadRewardAD; }
    AdNetwork* Network() const { return _network.get(); }

    static constexpr double INTERSTITIAL_RETRY_SECONDS = 3.0;
    static constexpr int INTERSTITIAL_RETRIES = 10;
    static constexpr int REWARD_RETRIES = 1;
    static constexpr const char* PAID_EVENT = "onPaidEvent";

private:
    void OnAdLoaded(AdFormat format) override;
    void OnAdFailedToLoad(AdFormat format, std::string_view message) override;
    void OnAdOpened(AdFormat format) override;
    void OnAdClosed(AdFormat format) override;
    void OnUserEarnedReward() override;
    void OnPaidEvent(AdFormat format, const AdValue& value) override;

    bool IsExcludedDevice();
    void Init();
    bool HasRemoveAD() const;
    void StartInterstitialTask();
    void StartRewardTask();
    void CloseRewardVideo();
    engine::Behaviour& Host();

    engine::App& _app;
    bool _started = false;
    AdsSettings _settings;
    ServiceLog _log;
    std::unique_ptr<AdNetwork> _network;
    engine::Behaviour* _host = nullptr;  // owns the delayed calls and tasks
    AnalyticsSink* _analytics = nullptr;

    bool _rewardAdRewarded = false;
    bool _isDisenable = false;
    bool _isInterstitialRequesting = false;
    bool hasRequestBanner = false;
    int reLoadInterstitialAD = 3;
    int reLoadRewardAD = 3;

    std::function<void()> OnAdRewardSuccess;
    std::function<void()> OnAdRewardFailure;
    std::function<void()> OnADInterstitialClosed;
    std::vector<std::pair<int, std::function<void()>>> _onAdLoaded;
    int _nextHandlerId = 1;
};

}  // namespace Tessaroo
