#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/PurchaseService.h"
#include "game/services/PurchaseSettings.h"

namespace engine {
class App;
}

namespace Tessaroo {

class PurchaseOverlay;

// A local store. A purchase asks on the confirmation overlay; "Buy" charges
// it (the purchase enters the store's ledger of unfinished purchases) and,
// after the latency, the configured outcome follows: the purchase delivered,
// cancelled, failed (nothing charged), or pending (charged, delivered only at
// the next initialisation). A delivery the listener completes leaves the
// ledger; one it keeps pending, or one cut off by a killed process, is
// listed with its receipt and delivered again at the next initialisation,
// as a real store does. The ledger is a file of the store's own, beside the
// game's data; with no file it lives in memory. Timed on the app's clock.
class SimulatedPurchaseService : public PurchaseService {
public:
    static constexpr const char* LEDGER_FILE = "purchase_service.json";

    SimulatedPurchaseService(engine::App& app, PurchaseSettings settings,
                             std::filesystem::path ledgerFile);
    ~SimulatedPurchaseService() override;

    void Initialize(const std::vector<std::string>& consumableIds,
                    PurchaseListener* listener) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsAvailable(const std::string& productId) const override;
    std::string PriceOf(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;

    // Knobs for tests and scenarios: the outcome of confirmed purchases, and
    // outcomes for the next ones, in order, before the setting applies again.
    void SetOutcome(PurchaseOutcome outcome) { _settings.outcome = outcome; }
    void QueueOutcomes(std::vector<PurchaseOutcome> outcomes);
    void SetLatency(double seconds) { _settings.latencySeconds = seconds; }

    // Charged purchases not yet finished by the listener.
    std::vector<PurchaseDelivery> Unfinished() const { return _unfinished; }
    PurchaseOverlay& Overlay();

private:
    void Finish(const std::string& productId, bool buy, int generation);
    void Deliver(const PurchaseDelivery& delivery);
    void LoadLedger();
    void SaveLedger() const;
    void After(double seconds, const char* name, std::function<void()> call);
    PurchaseOutcome NextOutcome();

    engine::App& _app;
    PurchaseSettings _settings;
    std::filesystem::path _ledgerFile;
    PurchaseListener* _listener = nullptr;
    std::vector<std::string> _products;
    bool _initialized = false;
    bool _busy = false;  // a purchase waits for the player or its outcome
    int _generation = 0;
    long long _nextTransaction = 1;
    std::string _ledgerPrefix;
    std::vector<PurchaseDelivery> _unfinished;
    std::deque<PurchaseOutcome> _queued;
    PurchaseOverlay* _overlay = nullptr;
    std::weak_ptr<void> _overlayLife;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessaroo
