/*
 * Buying, delivery and granting meet here. BuyConsumable sends a product to the service; the
 * service answers through the listener methods, and ProcessPurchase turns each delivery into a
 * grant and tells the service whether to finish it. Init must come before a purchase, because
 * BuyProductID refuses until OnInitialized has set the flag. The record of transaction identifiers
 * in the app's store, not the flow of calls, is what stops a second grant, so products reported at
 * initialisation and later deliveries can share one path.
 */
#include "game/services/Purchaser.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/PopupEvents.h"
#include "game/services/AdsManager.h"
#include "game/services/PurchaseRecord.h"
#include "game/services/PurchaseSettings.h"
#include "game/services/SimulatedPurchaseService.h"

namespace Tessaroo {

Purchaser::Purchaser(engine::App& app) : _app(app) {}

Purchaser::~Purchaser() = default;

void Purchaser::Start() {
    // The first service wins. One installed through the other overload beforehand is kept, and
    // settings.json is not read.
    if (_service) return;
    const PurchaseSettings settings =
        PurchaseSettings::FromJson(_app.GetResources().LoadJson("settings"), "settings.json");
    // Without a data folder the path stays empty; joining the file name to an empty folder would
    // give a relative path, which points into the working directory.
    const std::filesystem::path ledger =
        _app.DataFolder().empty() ? std::filesystem::path()
                                  : _app.DataFolder() / SimulatedPurchaseService::LEDGER_FILE;
    Start(std::make_unique<SimulatedPurchaseService>(_app, settings, ledger),
          ServiceLog::Standard(_app));
}

void Purchaser::Start(std::unique_ptr<PurchaseService> service, ServiceLog log) {
    if (_service) return;
    _service = std::move(service);
    _log = std::move(log);
}

std::optional<int> Purchaser::IndexOf(std::string_view productId) {
    for (int i = 0; i < PRODUCT_COUNT; ++i) {
        if (productIds[i] == productId) return i;
    }
    return std::nullopt;
}

// The subscriber is replaced before the guard, so a later call swaps the callback without
// initialising again. Start-up passes null, and the shop view later puts its own callback in
// place.
void Purchaser::Init(std::function<void(int productIndex)> onSuccess) {
    OnBuySuccess = std::move(onSuccess);
    if (_initialized || _hasInit) return;
    // Set before the service is called, so a call to Init from within initialisation cannot start
    // it a second time.
    _hasInit = true;
    InitializePurchasing();
}

void Purchaser::SetOnBuyFailed(std::function<void(int, PurchaseFailure)> onFailed) {
    _onBuyFailed = std::move(onFailed);
}

void Purchaser::InitializePurchasing() {
    if (_initialized) return;
    // Creates the local service if none was given, since the call below needs one.
    Start();
    std::vector<std::string> ids(productIds.begin(), productIds.end());
    _service->Initialize(ids, this);
}

void Purchaser::BuyConsumable(int productIndex) {
    // An index outside 0 to 4 is dropped silently; this check guards the array access below. Index
    // 4, for example, buys "noad".
    if (productIndex < 0 || productIndex >= PRODUCT_COUNT) return;
    BuyProductID(productIds[productIndex]);
    _log.Error("BuyProductID>>>" + std::string(productIds[productIndex]));
}

void Purchaser::BuyProductID(std::string_view productId) {
    if (!_initialized || !_service) {
        _log.Error("BuyProductID FAIL. Not initialized.");
        return;
    }
    const std::string id(productId);
    if (!_service->IsAvailable(id)) {
        _log.Error(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
        return;
    }
    _log.Error("Purchasing product asychronously: '" + id + "'");
    _service->Purchase(id);
}

void Purchaser::OnInitialized(const std::vector<ListedProduct>& products) {
    // Set before the loop because granting a held product can call OnBuySuccess, and a purchase
    // started from there would be refused while the flag is false.
    _initialized = true;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const ListedProduct& product = products[i];
        _log.Error("product " + std::to_string(i) + " " + product.productId + " receipt " +
                   (product.hasReceipt ? "yes" : "no"));
        // A product the store still holds is granted here; the record makes the
        // same transaction's delivery through ProcessPurchase a no-op.
        if (product.hasReceipt) ProcessPurchase({product.productId, product.transactionId});
    }
}

void Purchaser::OnInitializeFailed(const std::string& reason) {
    _log.Error("OnInitializeFailed InitializationFailureReason:" + reason);
}

// The return value decides what the service does next: Pending leaves the purchase unfinished,
// Complete finishes it. A repeated transaction returns Complete without calling OnBuySuccess, so
// the shop shows a grant once.
PurchaseProcessing Purchaser::ProcessPurchase(const PurchaseDelivery& delivery) {
    const std::optional<int> index = IndexOf(delivery.productId);
    // Something this version does not sell stays with the store, unspent.
    if (!index) {
        _log.Error("ProcessPurchase: unknown product " + delivery.productId);
        return PurchaseProcessing::Pending;
    }
    switch (GrantOnce(*index, delivery)) {
        case Grant::NotGranted:
            return PurchaseProcessing::Pending;
        case Grant::AlreadyGranted:
            return PurchaseProcessing::Complete;
        case Grant::Granted:
            break;
    }
    _log.Error("=========buy success: " + std::to_string(*index));
    // The callback may be null, as it is after start-up; the grant has been committed by this
    // point and does not depend on it.
    if (OnBuySuccess) OnBuySuccess(*index);
    return PurchaseProcessing::Complete;
}

// Records the transaction, changes the player's data, commits, and only then reports. For
// "5000coins" at index 1 the table gives 5000, so gold is added and HasPay set; for "noad" at
// index 4 it gives 0, so the ad removal flag is set instead.
Purchaser::Grant Purchaser::GrantOnce(int index, const PurchaseDelivery& delivery) {
    PurchaseRecord record(_app.Store());
    // Keyed by transaction, not product, so buying the same coin pack twice is granted twice.
    if (record.Has(delivery.transactionId)) return Grant::AlreadyGranted;
    if (!record.Add(delivery.transactionId, delivery.productId)) return Grant::NotGranted;
    UserData& data = _app.Extension<UserData>();
    // The earlier values are kept because a player may have paid before; resetting the flags to
    // false after a failed flush would erase that.
    const bool hadPay = data.HasPay();
    const bool hadRemoveAD = data.HasRemoveAD();
    const int coins = productIdCoins[index];
    if (coins != 0) {
        data.AddGold(coins);
        data.SetHasPay(true);
    } else {
        data.SetHasRemoveAD(true);
    }
    try {
        CommitGrant();
    } catch (const engine::StoreError& e) {
        // Not on disk: take it back so the store's next delivery is the only grant.
        _log.Error(std::string("purchase not recorded: ") + e.what());
        data.AddGold(-coins);
        data.SetHasPay(hadPay);
        data.SetHasRemoveAD(hadRemoveAD);
        return Grant::NotGranted;
    }
    // Analytics and the ads manager are told only after the commit, so a grant that was refused
    // leaves no trace in either.
    if (coins != 0) {
        PutPopupEvent(_app, "coin_get",
                      AnalyticsParams{{"type", std::string(productIds[index])},
                                      {"value", std::to_string(coins)}});
    } else {
        _app.Extension<AdsManager>().RemoveAD();
    }
    return Grant::Granted;
}

// With a store that is not open there is nothing to flush and the grant counts as committed. A
// StoreError from the flush goes up to GrantOnce.
void Purchaser::CommitGrant() {
    if (_app.Store().IsOpen()) _app.Store().Flush();
}

void Purchaser::OnPurchaseFailed(const std::string& productId, PurchaseFailure failure) {
    _log.Error("OnPurchaseFailed: " + productId);
    const std::optional<int> index = IndexOf(productId);
    // An unknown product is only logged, and so is any failure before the shop view has set its
    // callback.
    if (index && _onBuyFailed) _onBuyFailed(*index, failure);
}

}  // namespace Tessaroo
