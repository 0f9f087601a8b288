/*
 * Turns the "purchases" section of a settings JSON into a PurchaseSettings, throwing DataError
 * when a value does not fit. The latency and outcome are read through SettingsSection, while the
 * products are walked by hand because their keys are product identifiers. An absent section or
 * product list ends the reading early with what has been gathered so far.
 */
#include "game/services/PurchaseSettings.h"

#include "game/services/SettingsSection.h"
#include "game/util/DataError.h"

namespace Tessaroo {

namespace {

// Names match exactly, including case. The error text in FromJson lists them again and has to
// follow a change here.
constexpr std::pair<std::string_view, PurchaseOutcome> OUTCOMES[] = {
    {"success", PurchaseOutcome::Success},
    {"cancelled", PurchaseOutcome::Cancelled},
    {"failed", PurchaseOutcome::Failed},
    {"pending", PurchaseOutcome::Pending},
};

std::string ListingText(const nlohmann::json& listing, const char* key, const std::string& where,
                        std::string_view source) {
    const auto found = listing.find(key);
    if (found == listing.end() || !found->is_string()) {
        throw DataError(source, where + "." + key + "\" is not a text");
    }
    return found->get<std::string>();
}

}  // namespace

// An unknown text returns false and leaves `outcome` untouched.
bool ParsePurchaseOutcome(std::string_view text, PurchaseOutcome& outcome) {
    for (const auto& [name, value] : OUTCOMES) {
        if (name == text) {
            outcome = value;
            return true;
        }
    }
    return false;
}

PurchaseSettings PurchaseSettings::FromJson(const nlohmann::json& settings,
                                            std::string_view source) {
    const SettingsSection section(settings, "purchases", source);
    PurchaseSettings result;
    section.Number("latencySeconds", 0.0, 3600.0, result.latencySeconds);
    std::string outcome;
    section.Text("outcome", outcome);
    // An empty outcome keeps the struct's default; any other text must be one of the known names.
    if (!outcome.empty() && !ParsePurchaseOutcome(outcome, result.outcome)) {
        throw DataError(source,
                        "\"purchases.outcome\" is not success, cancelled, failed or pending");
    }
    const auto purchases = settings.find("purchases");
    if (purchases == settings.end()) return result;
    const auto products = purchases->find("products");
    if (products == purchases->end()) return result;
    if (!products->is_object()) throw DataError(source, "\"purchases.products\" is not an object");
    for (const auto& [id, listing] : products->items()) {
        // The quote opened here is closed by each message: for an id of coins, a bad title reads
        // "purchases.products.coins.title" is not a text.
        const std::string where = "\"purchases.products." + id;
        if (!listing.is_object()) throw DataError(source, where + "\" is not an object");
        // Title and price are both required; one missing or non-text value rejects the whole
        // settings, not just this product.
        result.products[id] = {ListingText(listing, "title", where, source),
                               ListingText(listing, "price", where, source)};
    }
    return result;
}

}  // namespace Tessaroo
