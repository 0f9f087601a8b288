/*
 * Imitates an ad service with timers and screens on one overlay. Each format has a slot that
 * Create readies, Load sends into a wait ending in FinishLoad, and Show empties until the overlay
 * reports the close to FinishShow. A pending load or show captures the slot's generation and
 * compares it on return, so the answer to a superseded request is dropped. The callbacks also hold
 * a weak reference to _alive, which expires with the network and keeps them from touching a
 * destroyed object.
 */
#include "game/services/SimulatedAdNetwork.h"

#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "game/services/AdNetworkListener.h"
#include "game/services/AdOverlay.h"

namespace Tessaroo {

namespace {

// A fixed seed lets the same series of loads, under the same settings, fill the same way in each
// run.
constexpr std::uint64_t FILL_SEED = 0x5eed0ad5ULL;

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(engine::App& app, const AdsSettings& settings)
    : _app(app), _settings(settings), _random(FILL_SEED) {
    _impressionValue.valueMicros = settings.impressionValueMicros;
    _impressionValue.precision = AdPrecision::Estimated;
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    *_alive = false;
}

AdOverlay& SimulatedAdNetwork::Overlay() {
    // The raw pointer counts only while the node's life token is alive; once the node is gone, a
    // new overlay is made instead of using a dangling one.
    if (!_overlay || _overlayLife.expired()) {
        _overlay = &AdOverlay::Create(_app);
        _overlayLife = _overlay->GetNode()->LifeToken();
    }
    return *_overlay;
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    if (!onComplete) return;
    Overlay().Invoke("AdNetworkInit", 0, [alive = std::weak_ptr<bool>(_alive), onComplete] {
        if (alive.lock()) onComplete();
    });
}

void SimulatedAdNetwork::SetTestDevices(const std::vector<std::string>& deviceIds) {
    _testDevices = deviceIds;
}

void SimulatedAdNetwork::Create(AdFormat format, const std::string& unitId) {
    AdSlot& slot = Slot(format);
    AdSlot made;
    made.exists = true;
    made.unitId = unitId;
    // The load count carries over to the new ad, and the higher generation cuts off a load still
    // pending: one started at 3 finds 4 and ends without a callback.
    made.attempts = slot.attempts;
    made.generation = slot.generation + 1;
    slot = std::move(made);
}

void SimulatedAdNetwork::Destroy(AdFormat format) {
    AdSlot& slot = Slot(format);
    slot.exists = slot.loading = slot.loaded = false;
    ++slot.generation;
    // The generation has already moved on and showing is cleared before Close, so if Close runs
    // the closed callback, FinishShow returns early and sends no OnAdClosed.
    if (slot.showing) {
        slot.showing = false;
        if (format != AdFormat::Banner) Overlay().Close();
    }
}

bool SimulatedAdNetwork::Exists(AdFormat format) const {
    return Slot(format).exists;
}

bool SimulatedAdNetwork::IsLoaded(AdFormat format) const {
    const AdSlot& slot = Slot(format);
    return slot.exists && slot.loaded;
}

void SimulatedAdNetwork::QueueFills(std::vector<bool> fills) {
    _queuedFills.insert(_queuedFills.end(), fills.begin(), fills.end());
}

bool SimulatedAdNetwork::NextFill() {
    if (!_queuedFills.empty()) {
        const bool fill = _queuedFills.front();
        _queuedFills.pop_front();
        return fill;
    }
    // Rates at or beyond the ends are settled without a draw, which leaves the random sequence
    // where it was. At 0.25 a draw of 0.1 fills and one of 0.7 does not.
    if (_settings.fillRate >= 1) return true;
    if (_settings.fillRate <= 0) return false;
    return _random.Value() < _settings.fillRate;
}

void SimulatedAdNetwork::Load(AdFormat format) {
    AdSlot& slot = Slot(format);
    if (!slot.exists) return;
    // A new load replaces one in flight, as an ad object reused for a request does.
    slot.loading = true;
    slot.loaded = false;
    ++slot.attempts;
    const int generation = ++slot.generation;
    std::string name = std::string("AdLoad.") + AdFormatName(format);
    Overlay().Invoke(name, _settings.loadLatencySeconds,
                     [this, alive = std::weak_ptr<bool>(_alive), format, generation] {
                         if (alive.lock()) FinishLoad(format, generation);
                     });
}

void SimulatedAdNetwork::FinishLoad(AdFormat format, int generation) {
    AdSlot& slot = Slot(format);
    if (!slot.exists || slot.generation != generation || !slot.loading) return;
    // Cleared before the listener is called, so a Load it starts from OnAdFailedToLoad keeps its
    // own loading flag.
    slot.loading = false;
    if (!NextFill()) {
        if (_listener) _listener->OnAdFailedToLoad(format, "No fill.");
        return;
    }
    slot.loaded = true;
    if (_listener) _listener->OnAdLoaded(format);
    // A banner is on screen as soon as it loads: that is its impression.
    if (format == AdFormat::Banner) ReportPaid(format);
}

void SimulatedAdNetwork::Show(AdFormat format) {
    AdSlot& slot = Slot(format);
    if (format == AdFormat::Banner || !slot.exists || !slot.loaded || slot.showing) return;
    // One load pays for one show: IsLoaded is false from here until another load fills.
    slot.loaded = false;
    slot.showing = true;
    const int generation = slot.generation;
    auto closed = [this, alive = std::weak_ptr<bool>(_alive), format, generation] {
        if (alive.lock()) FinishShow(format, generation);
    };
    if (format == AdFormat::Interstitial) {
        Overlay().ShowInterstitial(std::move(closed));
    } else {
        auto rewarded = [this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock() && _listener) _listener->OnUserEarnedReward();
        };
        Overlay().ShowRewarded(_settings.rewardedVideoSeconds, std::move(rewarded),
                               std::move(closed));
    }
    if (_listener) _listener->OnAdOpened(format);
    ReportPaid(format);
}

void SimulatedAdNetwork::FinishShow(AdFormat format, int generation) {
    AdSlot& slot = Slot(format);
    if (slot.generation != generation || !slot.showing) return;
    slot.showing = false;
    if (_listener) _listener->OnAdClosed(format);
}

void SimulatedAdNetwork::ReportPaid(AdFormat format) {
    if (_listener) _listener->OnPaidEvent(format, _impressionValue);
}

}  // namespace Tessaroo
