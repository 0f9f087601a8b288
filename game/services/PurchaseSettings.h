#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tessaroo {

// What the simulated store does once the player confirms a purchase.
enum class PurchaseOutcome { Success, Cancelled, Failed, Pending };

// Parses "success", "cancelled", "failed" or "pending"; false for anything else.
bool ParsePurchaseOutcome(std::string_view text, PurchaseOutcome& outcome);

// The "purchases" section of settings.json: the store listing of each
// product (title and price as the store would show them) and the knobs of
// the local purchase simulation.
struct PurchaseSettings {
    struct Listing {
        std::string title;
        std::string price;
    };
    std::map<std::string, Listing, std::less<>> products;
    double latencySeconds = 1.0;
    PurchaseOutcome outcome = PurchaseOutcome::Success;

    // Missing keys keep their defaults; a wrong kind or a value out of range
    // throws DataError naming `source` and the key.
    static PurchaseSettings FromJson(const nlohmann::json& settings, std::string_view source);
};

}  // namespace Tessaroo
