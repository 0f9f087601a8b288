#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/services/AdNetwork.h"
#include "game/services/AdsSettings.h"

namespace engine {
class App;
}

namespace Tessaroo {

class AdOverlay;

// A local ad network: a load completes after the configured latency and fills
// with the configured rate; an interstitial or rewarded video shows the full-
// screen overlay, and every impression reports a paid event in US dollars.
// Tests drive the outcomes through the knobs below.
class SimulatedAdNetwork : public AdNetwork {
public:
    SimulatedAdNetwork(engine::App& app, const AdsSettings& settings);
    ~SimulatedAdNetwork() override;

    void SetListener(AdNetworkListener* listener) override { _listener = listener; }
    void Initialize(std::function<void()> onComplete) override;
    void SetTestDevices(const std::vector<std::string>& deviceIds) override;
    void Create(AdFormat format, const std::string& unitId) override;
    void Destroy(AdFormat format) override;
    bool Exists(AdFormat format) const override;
    void Load(AdFormat format) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format) override;

    // Knobs for tests and scenarios.
    void SetLoadLatency(double seconds) { _settings.loadLatencySeconds = seconds; }
    void SetFillRate(double rate) { _settings.fillRate = rate; }
    // Outcomes of the next loads, in order, before the fill rate is asked again.
    void QueueFills(std::vector<bool> fills);
    void SetImpressionValue(const AdValue& value) { _impressionValue = value; }

    // Loads started per format since creation of this network.
    int LoadAttempts(AdFormat format) const { return Slot(format).attempts; }
    bool IsShowing(AdFormat format) const { return Slot(format).showing; }
    const std::vector<std::string>& TestDevices() const { return _testDevices; }
    AdOverlay& Overlay();

private:
    struct AdSlot {
        bool exists = false;
        bool loading = false;
        bool loaded = false;
        bool showing = false;
        int generation = 0;  // a load or show from before a Destroy is dropped
        int attempts = 0;
        std::string unitId;
    };

    AdSlot& Slot(AdFormat format) { return _slots[static_cast<int>(format)]; }
    const AdSlot& Slot(AdFormat format) const { return _slots[static_cast<int>(format)]; }
    bool NextFill();
    void FinishLoad(AdFormat format, int generation);
    void FinishShow(AdFormat format, int generation);
    void ReportPaid(AdFormat format);

    engine::App& _app;
    AdsSettings _settings;
    AdNetworkListener* _listener = nullptr;
    AdOverlay* _overlay = nullptr;
    std::weak_ptr<void> _overlayLife;
    engine::Random _random;  // its own, so ads never shift the game's dealing
    std::deque<bool> _queuedFills;
    std::vector<std::string> _testDevices;
    AdValue _impressionValue;
    std::array<AdSlot, 3> _slots{};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessaroo
