#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/PurchaseService.h"
#include "game/services/ServiceLog.h"

namespace engine {
class App;
}

namespace Tessaroo {

// The game's contact with the purchase service: it registers the five
// products, starts a purchase, and grants each paid transaction exactly
// once. The grant (coins and `HasPay`, or the ad removal) and the record of
// the transaction are one store transaction, flushed before the purchase is
// finished with the service; a transaction delivered again (at
// initialisation and through the purchase callback, or after a kill) is
// finished without a second grant. `OnBuySuccess` then lets the shop show
// the grant. The app's one instance is app.Extension<Purchaser>().
class Purchaser : public PurchaseListener {
public:
    static constexpr int PRODUCT_COUNT = 5;
    static constexpr std::array<std::string_view, PRODUCT_COUNT> productIds = {
        "1000coins", "5000coins", "10000coins", "50000coins", "noad"};
    // 0 marks the ad removal.
    static constexpr std::array<int, PRODUCT_COUNT> productIdCoins = {1000, 5000, 10000, 50000, 0};

    explicit Purchaser(engine::App& app);
    ~Purchaser() override;
    Purchaser(const Purchaser&) = delete;
    Purchaser& operator=(const Purchaser&) = delete;

    // The local simulation with the "settings" resource's "purchases" section
    // and its ledger in the data folder; nothing when already started.
    void Start();
    void Start(std::unique_ptr<PurchaseService> service, ServiceLog log);
    bool IsStarted() const { return static_cast<bool>(_service); }
    PurchaseService* Service() const { return _service.get(); }

    // Sets the one subscriber, and starts initialisation the first time.
    void Init(std::function<void(int productIndex)> onSuccess);
    // A purchase that grants nothing now: the product index and the reason.
    void SetOnBuyFailed(std::function<void(int productIndex, PurchaseFailure)> onFailed);
    void BuyConsumable(int productIndex);

    bool hasInit() const { return _hasInit; }
    bool IsInitialized() const { return _initialized; }
    // The product's index, or nothing for an identifier not sold here.
    static std::optional<int> IndexOf(std::string_view productId);

    // The purchase service's calls.
    void OnInitialized(const std::vector<ListedProduct>& products) override;
    void OnInitializeFailed(const std::string& reason) override;
    PurchaseProcessing ProcessPurchase(const PurchaseDelivery& delivery) override;
    void OnPurchaseFailed(const std::string& productId, PurchaseFailure failure) override;

private:
    enum class Grant { Granted, AlreadyGranted, NotGranted };

    void InitializePurchasing();
    void BuyProductID(std::string_view productId);
    Grant GrantOnce(int index, const PurchaseDelivery& delivery);
    void CommitGrant();

    engine::App& _app;
    std::unique_ptr<PurchaseService> _service;
    ServiceLog _log;
    bool _hasInit = false;
    bool _initialized = false;
    std::function<void(int)> OnBuySuccess;
    std::function<void(int, PurchaseFailure)> _onBuyFailed;
};

}  // namespace Tessaroo
