#pragma once

#include <string>
#include <vector>

namespace Tessaroo {

// One purchase the store charged for: a product and the store's transaction
// identifier, unique per purchase.
struct PurchaseDelivery {
    std::string productId;
    std::string transactionId;
};

// A registered product as the store lists it at initialisation; a product
// the store still holds a paid, unfinished purchase of carries it.
struct ListedProduct {
    std::string productId;
    bool hasReceipt = false;
    std::string transactionId;
};

enum class PurchaseFailure { UserCancelled, PaymentDeclined, ProductUnavailable, Pending };

// What the listener answers for a delivered purchase: Complete lets the
// store finish (consume) it; Pending keeps it, and the store delivers it
// again at the next initialisation.
enum class PurchaseProcessing { Complete, Pending };

class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized(const std::vector<ListedProduct>& products) = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual PurchaseProcessing ProcessPurchase(const PurchaseDelivery& delivery) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure failure) = 0;
};

// What the game needs of an in-app purchase service for consumable products.
// Results come back through the listener, never from inside the call.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    virtual void Initialize(const std::vector<std::string>& consumableIds,
                            PurchaseListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    // False when the product is unknown or cannot be bought now.
    virtual bool IsAvailable(const std::string& productId) const = 0;
    // The store's price text of the product; empty when it has none.
    virtual std::string PriceOf(const std::string& productId) const = 0;
    virtual void Purchase(const std::string& productId) = 0;
};

}  // namespace Tessaroo
