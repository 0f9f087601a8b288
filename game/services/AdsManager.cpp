/*
 * Requests, shows and reloads a banner, an interstitial and a rewarded video through an AdNetwork.
 * Start stores settings, log and network and tests the device against the excluded models, then
 * Init registers this object as listener and creates the three ads. From there the Request methods
 * ask for loads, and the network answers through the On callbacks, which update the flags, spend
 * the retry counts and run the functions callers left behind. Interstitial and rewarded work goes
 * through a host behaviour as a delayed call or task, so it runs later than the method that queued
 * it.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/services/AdNetwork.h"
#include "game/services/AnalyticsSink.h"
#include "game/services/ExcludedModels.h"
#include "game/services/SimulatedAdNetwork.h"

namespace Tessaroo {

AdsManager::AdsManager(engine::App& app) : _app(app) {}

// The host node is freed with the scene tree before this object goes.
AdsManager::~AdsManager() = default;

void AdsManager::Start() {
    // Tested here as well as in the overload, so a repeated call neither reads the settings again
    // nor builds a second network.
    if (_started) return;
    const auto settings =
        AdsSettings::FromJson(_app.GetResources().LoadJson("settings"), "settings.json");
    Start(settings, std::make_unique<SimulatedAdNetwork>(_app, settings),
          ServiceLog::Standard(_app));
}

void AdsManager::Start(const AdsSettings& settings, std::unique_ptr<AdNetwork> network,
                       ServiceLog log) {
    if (_started) return;
    _started = true;
    _settings = settings;
    _log = std::move(log);
    _network = std::move(network);
    // Needs _settings and _log, so it comes after both are stored, and before Init, which reads
    // the result to decide whether to create ads at all.
    _isDisenable = IsExcludedDevice();
    Init();
}

engine::Behaviour& AdsManager::Host() {
    // The node is made on first use, so an app that never loads or shows a full-screen ad gets no
    // extra node. Later calls reuse the same behaviour, which lets RemoveAD cancel what
    // StartInterstitialTask queued.
    if (!_host) {
        engine::Node* node = _app.SceneRoot().AddChild("AdsManager");
        _app.DontDestroyOnLoad(node);
        _host = node->AddComponent<engine::Behaviour>();
    }
    return *_host;
}

bool AdsManager::IsExcludedDevice() {
    const std::string& model = _app.Device().model;
    const bool excluded = ExcludedModels::Contains(model, _settings.excludedModels);
    _log.Debug("Ads device " + ExcludedModels::ToUpper(model) + " against " +
               std::to_string(ExcludedModels::BUILT_IN.size() + _settings.excludedModels.size()) +
               " excluded models");
    // An excluded device is also recorded in the user data as having ads removed, so code that
    // asks UserData sees the same answer as code that asks this class.
    if (excluded) _app.Extension<UserData>().SetHasRemoveAD(true);
    return excluded;
}

void AdsManager::Init() {
    _log.Error(std::string("Ads.Init._isDisenable >") + (_isDisenable ? "true" : "false"));
    // On an excluded device the network object is still held but gets no listener and no ads. That
    // is why the request and loaded checks test _isDisenable as well as the pointer.
    if (_isDisenable || !_network) return;
    _network->SetListener(this);
    // The completion only writes a log line; creating the ads below does not wait for it.
    _network->Initialize([this] { _log.Debug("Ads network initialised"); });
    if (_app.Extension<WoodConfig>().DEBUG_MODE) _network->SetTestDevices(_settings.testDevices);
    _network->Create(AdFormat::Banner, _settings.bannerUnit);
    _network->Create(AdFormat::Interstitial, _settings.interstitialUnit);
    _network->Create(AdFormat::RewardAd, _settings.rewardedUnit);
    hasRequestBanner = false;
}

bool AdsManager::HasRemoveAD() const {
    return _app.Extension<UserData>().HasRemoveAD();
}

void AdsManager::RequestBanner() {
    // The ad removal stops banners and interstitials. Rewarded videos skip this test, so they
    // remain available to a player who bought it.
    if (_isDisenable || !_network || hasRequestBanner || HasRemoveAD() ||
        !_network->Exists(AdFormat::Banner))
        return;
    _network->Load(AdFormat::Banner);
}

void AdsManager::RemoveAD() {
    if (!_network) return;
    _network->Destroy(AdFormat::Banner);
    _network->Destroy(AdFormat::Interstitial);
    hasRequestBanner = false;
    // A retry waiting for an interstitial that is gone would load nothing.
    if (_host) _host->CancelInvoke("RequestInterstitial");
    // Lowered by hand because the cancelled call can no longer do it.
    _isInterstitialRequesting = false;
}

void AdsManager::RequestInterstitial() {
    // The requesting flag stays up from here through all retries, so repeated calls during that
    // time neither queue a second load nor refill the retry count.
    if (_isDisenable || !_network || HasRemoveAD() || !_network->Exists(AdFormat::Interstitial) ||
        _network->IsLoaded(AdFormat::Interstitial) || _isInterstitialRequesting)
        return;
    _isInterstitialRequesting = true;
    // Ten retries after the first attempt make at most eleven loads. The eleventh failure finds
    // the count at 0 and lowers the flag, which lets a new request start over.
    reLoadInterstitialAD = INTERSTITIAL_RETRIES;
    StartInterstitialTask();
}

void AdsManager::StartInterstitialTask() {
    // The first load waits the 3 seconds too, not just the retries. The name is the key RemoveAD
    // passes to CancelInvoke, so the two strings must stay equal.
    Host().Invoke("RequestInterstitial", INTERSTITIAL_RETRY_SECONDS, [this] {
        if (!_network->Exists(AdFormat::Interstitial) ||
            _network->IsLoaded(AdFormat::Interstitial)) {
            // Nothing to wait for: leaving the flag up would block every later request.
            _isInterstitialRequesting = false;
            return;
        }
        _network->Load(AdFormat::Interstitial);
    });
}

bool AdsManager::IsInterstitialLoaded() const {
    if (_isDisenable || !_network || !_network->Exists(AdFormat::Interstitial)) return false;
    return _network->IsLoaded(AdFormat::Interstitial);
}

void AdsManager::ShowInterstitial(std::function<void()> actionClose) {
    if (!_network) return;
    OnADInterstitialClosed = std::move(actionClose);
    // Returning false ends the task after one step, so the ad is shown once.
    Host().StartTask([this](float) {
        _network->Show(AdFormat::Interstitial);
        return false;
    });
}

void AdsManager::RequestRewardBasedVideo() {
    if (_isDisenable || !_network || !_network->Exists(AdFormat::RewardAd) ||
        _network->IsLoaded(AdFormat::RewardAd))
        return;
    // One retry means two loads at most: the first failure takes the count from 1 to 0 and loads
    // again, the second stops.
    reLoadRewardAD = REWARD_RETRIES;
    StartRewardTask();
}

void AdsManager::StartRewardTask() {
    Host().StartTask([this](float) {
        _log.Error("ADRequest>>>>>>>>>>>>>>>>>====>" + _settings.rewardedUnit);
        _network->Load(AdFormat::RewardAd);
        return false;
    });
}

bool AdsManager::IsRewardVideoLoaded() const {
    if (_isDisenable || !_network) return false;
    return _network->IsLoaded(AdFormat::RewardAd);
}

void AdsManager::ShowRewardVideo(std::function<void()> actionSuccess,
                                 std::function<void()> actionFailure) {
    if (!_network) return;
    OnAdRewardSuccess = std::move(actionSuccess);
    OnAdRewardFailure = std::move(actionFailure);
    Host().StartTask([this](float) {
        // Cleared right before showing, so a reward noted earlier cannot count for this video.
        _rewardAdRewarded = false;
        _network->Show(AdFormat::RewardAd);
        return false;
    });
}

int AdsManager::AddOnAdLoaded(std::function<void()> handler) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot match a newer
    // handler.
    const int id = _nextHandlerId++;
    _onAdLoaded.emplace_back(id, std::move(handler));
    return id;
}

void AdsManager::RemoveOnAdLoaded(int handlerId) {
    std::erase_if(_onAdLoaded, [handlerId](const auto& entry) { return entry.first == handlerId; });
}

void AdsManager::OnAdLoaded(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            hasRequestBanner = true;
            break;
        case AdFormat::Interstitial:
            _isInterstitialRequesting = false;
            break;
        case AdFormat::RewardAd: {
            _log.Error("ADLoaded>>>>>>>>>>>>>>>>>>>>>>>>>");
            // A handler may unsubscribe itself or another while this runs.
            const auto handlers = _onAdLoaded;
            // With handlers 1 and 2, if 1 removes 2, the copy still holds 2 but the lookup in the
            // live list fails and 2 is skipped. A handler added during the loop is not in the copy
            // and first runs at the next load.
            for (const auto& [id, handler] : handlers) {
                const bool stillSubscribed =
                    std::any_of(_onAdLoaded.begin(), _onAdLoaded.end(),
                                [id = id](const auto& entry) { return entry.first == id; });
                if (stillSubscribed && handler) handler();
            }
            break;
        }
    }
}

void AdsManager::OnAdFailedToLoad(AdFormat format, std::string_view message) {
    switch (format) {
        case AdFormat::Banner:
            hasRequestBanner = false;
            break;
        case AdFormat::Interstitial:
            if (reLoadInterstitialAD > 0) {
                --reLoadInterstitialAD;
                // Goes straight to the task instead of RequestInterstitial, which would return at
                // once because the requesting flag is still up.
                StartInterstitialTask();
            } else {
                _isInterstitialRequesting = false;
            }
            break;
        case AdFormat::RewardAd:
            _log.Error("HandleRewardBasedVideoFailedToLoad====>" + std::string(message));
            if (reLoadRewardAD > 0) {
                --reLoadRewardAD;
                // Unlike the interstitial, this retry is queued without the 3 second delay.
                StartRewardTask();
            }
            break;
    }
}

void AdsManager::OnAdOpened(AdFormat) {}

void AdsManager::OnAdClosed(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            hasRequestBanner = false;
            break;
        case AdFormat::Interstitial:
            // The member is emptied before the call, so a callback that shows another interstitial
            // can store its own close function without it being wiped afterwards. The reload
            // follows the callback and therefore respects an ad removal made inside it.
            if (auto close = std::exchange(OnADInterstitialClosed, nullptr)) close();
            RequestInterstitial();
            break;
        case AdFormat::RewardAd:
            CloseRewardVideo();
            break;
    }
}

void AdsManager::CloseRewardVideo() {
    // Both are dropped either way, so a stale callback never answers a later video.
    auto success = std::exchange(OnAdRewardSuccess, nullptr);
    auto failure = std::exchange(OnAdRewardFailure, nullptr);
    // Read and reset in one step. The flag was raised by OnUserEarnedReward, so the reward has to
    // be reported before the close for success to run.
    const bool rewarded = std::exchange(_rewardAdRewarded, false);
    if (rewarded) {
        if (success) success();
    } else if (failure) {
        failure();
    }
    // Each closed video gets a fresh ad object. Create must come before the request, which returns
    // early when no rewarded ad exists.
    _network->Destroy(AdFormat::RewardAd);
    _network->Create(AdFormat::RewardAd, _settings.rewardedUnit);
    RequestRewardBasedVideo();
}

void AdsManager::OnUserEarnedReward() {
    // Only notes the reward; the caller's success function waits until the video closes.
    _rewardAdRewarded = true;
    _log.Error("OnUserEarnedRweard=====>");
}

void AdsManager::OnPaidEvent(AdFormat format, const AdValue& value) {
    // The network reports millionths of a currency unit: 2000 micros become 0.002.
    const double amount = static_cast<double>(value.valueMicros) / 1000000.0;
    const char* precision = AdPrecisionName(value.precision);
    const char* formatName = AdFormatName(format);
    _log.Debug("Ads paid " + engine::DecimalText(amount) + " " + precision + " " + formatName);
    if (!_analytics) return;
    // The network's own currency is not reported: the revenue is always booked in dollars.
    const AnalyticsParams params = {{"value", engine::DecimalText(amount)},
                                    {"currency", "USD"},
                                    {"precisionType", precision},
                                    {"AdFormat", formatName}};
    // A failure while logging costs this one event and a debug line, and does not reach the
    // network code that raised the callback.
    try {
        _analytics->LogEvent(PAID_EVENT, params);
    } catch (const std::exception& error) {
        _log.Debug(std::string("Ads paid event lost: ") + error.what());
    }
}

}  // namespace Tessaroo
