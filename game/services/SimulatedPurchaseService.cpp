/*
 * Runs purchases against a ledger of charged but unfinished transactions. Purchase opens the
 * sheet, the player's answer leads through a timer to Finish, and a charge is written to the
 * ledger before the listener hears of it; Deliver strikes it out once the listener answers
 * Complete. Initialize offers whatever is left in the ledger again. The order of charge, save,
 * deliver, strike out and save again means that an interruption can repeat a delivery but not lose
 * a recorded one, so a listener must recognise a transaction identifier it has already granted.
 */
#include "game/services/SimulatedPurchaseService.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/services/PurchaseOverlay.h"

namespace Tessaroo {

namespace {

// A ledger made anew (its file lost) must not hand out identifiers the game
// has granted already: they start from the moment it was made, on the app's
// clock, so a script replays them exactly.
std::string NewLedgerPrefix(engine::App& app) {
    return std::to_string(app.GetClock().Now().ToSeconds());
}

// Written whole into a neighbour, synced, then renamed over the old file:
// a kill leaves either the old ledger or the new one.
bool WriteSynced(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // The result is not checked here: if the directory is missing, the open below fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure, so a truncated ledger is never renamed into place.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands before "&& ok" here and in the next line so that it runs even after an
    // earlier failure; otherwise a failed write would leave the descriptor open.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) return false;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace

SimulatedPurchaseService::SimulatedPurchaseService(engine::App& app, PurchaseSettings settings,
                                                   std::filesystem::path ledgerFile)
    : _app(app), _settings(std::move(settings)), _ledgerFile(std::move(ledgerFile)) {
    LoadLedger();
}

SimulatedPurchaseService::~SimulatedPurchaseService() {
    *_alive = false;
}

PurchaseOverlay& SimulatedPurchaseService::Overlay() {
    // The overlay belongs to a node that may be gone; the token tells whether the pointer can
    // still be used.
    if (!_overlay || _overlayLife.expired()) {
        _overlay = &PurchaseOverlay::Create(_app);
        _overlayLife = _overlay->GetNode()->LifeToken();
    }
    return *_overlay;
}

// Wraps a call so that it runs only while the service exists, which is why the callbacks passed in
// can capture a bare this.
void SimulatedPurchaseService::After(double seconds, const char* name, std::function<void()> call) {
    Overlay().Invoke(name, seconds, [alive = std::weak_ptr<bool>(_alive), call = std::move(call)] {
        if (alive.lock()) call();
    });
}

void SimulatedPurchaseService::LoadLedger() {
    // Set first, so the fresh prefix stays in force when there is no file, or none that can be
    // read.
    _ledgerPrefix = NewLedgerPrefix(_app);
    if (_ledgerFile.empty()) return;
    std::ifstream in(_ledgerFile);
    if (!in) return;
    // A damaged ledger loses nothing of the player's: the game keeps its own
    // record of what it granted.
    const nlohmann::json ledger = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so this one test covers both bad syntax and the wrong kind of document.
    if (!ledger.is_object()) return;
    // The stored prefix and counter belong together: going on from both keeps new identifiers
    // apart from those already in the ledger.
    _ledgerPrefix = ledger.value("prefix", _ledgerPrefix);
    _nextTransaction = ledger.value("nextTransaction", 1LL);
    const auto unfinished = ledger.find("unfinished");
    if (unfinished == ledger.end() || !unfinished->is_array()) return;
    for (const auto& item : *unfinished) {
        if (!item.is_object()) continue;
        PurchaseDelivery delivery{item.value("productId", ""), item.value("transactionId", "")};
        // An entry lacking either identifier could not be delivered or struck out later, so it is
        // passed over.
        if (!delivery.productId.empty() && !delivery.transactionId.empty()) {
            _unfinished.push_back(std::move(delivery));
        }
    }
}

void SimulatedPurchaseService::SaveLedger() const {
    if (_ledgerFile.empty()) return;
    nlohmann::json unfinished = nlohmann::json::array();
    for (const auto& delivery : _unfinished) {
        unfinished.push_back(
            {{"productId", delivery.productId}, {"transactionId", delivery.transactionId}});
    }
    const nlohmann::json ledger = {{"prefix", _ledgerPrefix},
                                   {"nextTransaction", _nextTransaction},
                                   {"unfinished", std::move(unfinished)}};
    // A failed write is only logged; the ledger in memory stays valid and the next save tries
    // again with the full state.
    if (!WriteSynced(_ledgerFile, ledger.dump(2) + "\n")) {
        _app.Extension<engine::Log>().Printf("purchase service: cannot write %s",
                                             _ledgerFile.c_str());
    }
}

void SimulatedPurchaseService::Initialize(const std::vector<std::string>& consumableIds,
                                          PurchaseListener* listener) {
    _listener = listener;
    _products = consumableIds;
    After(0, "PurchaseInit", [this] {
        _initialized = true;
        if (!_listener) return;
        std::vector<ListedProduct> listed;
        for (const auto& id : _products) {
            ListedProduct product{id, false, {}};
            // A listing has room for one receipt, so the first unfinished purchase of the product
            // is shown; further ones reach the listener through the delivery loop.
            const auto held = std::find_if(_unfinished.begin(), _unfinished.end(),
                                           [&](const auto& d) { return d.productId == id; });
            if (held != _unfinished.end()) {
                product.hasReceipt = true;
                product.transactionId = held->transactionId;
            }
            listed.push_back(std::move(product));
        }
        // The loop after this walks a copy, because Deliver erases completed entries from
        // _unfinished and would invalidate the iteration.
        _listener->OnInitialized(listed);
        // Then every unfinished purchase comes through the purchase callback too.
        for (const auto& delivery : std::vector<PurchaseDelivery>(_unfinished)) Deliver(delivery);
    });
}

bool SimulatedPurchaseService::IsAvailable(const std::string& productId) const {
    return _initialized &&
           std::find(_products.begin(), _products.end(), productId) != _products.end();
}

// A product without a listing has an empty price but can still be bought: availability depends on
// the identifiers given to Initialize, not on the settings.
std::string SimulatedPurchaseService::PriceOf(const std::string& productId) const {
    const auto listing = _settings.products.find(productId);
    return listing != _settings.products.end() ? listing->second.price : std::string();
}

void SimulatedPurchaseService::QueueOutcomes(std::vector<PurchaseOutcome> outcomes) {
    _queued.insert(_queued.end(), outcomes.begin(), outcomes.end());
}

PurchaseOutcome SimulatedPurchaseService::NextOutcome() {
    if (_queued.empty()) return _settings.outcome;
    const PurchaseOutcome outcome = _queued.front();
    _queued.pop_front();
    return outcome;
}

void SimulatedPurchaseService::Purchase(const std::string& productId) {
    if (!IsAvailable(productId)) {
        After(0, "PurchaseFailed", [this, productId] {
            if (_listener)
                _listener->OnPurchaseFailed(productId, PurchaseFailure::ProductUnavailable);
        });
        return;
    }
    // One sheet at a time, as a store shows it.
    if (_busy) return;
    // Until Finish clears this, further calls for available products return without any callback.
    _busy = true;
    const auto listing = _settings.products.find(productId);
    const std::string title =
        listing != _settings.products.end() ? listing->second.title : productId;
    // Ties the outcome to this purchase: one still on its way for number 3 is ignored once number
    // 4 has begun.
    const int generation = ++_generation;
    Overlay().Ask(title, PriceOf(productId), [this, productId, generation](bool buy) {
        // A refusal takes the sheet down at once, while after "Buy" it stays up until Finish. Both
        // answers wait out the latency.
        if (!buy) Overlay().Hide();
        After(_settings.latencySeconds, "PurchaseOutcome",
              [this, productId, buy, generation] { Finish(productId, buy, generation); });
    });
}

void SimulatedPurchaseService::Finish(const std::string& productId, bool buy, int generation) {
    if (generation != _generation) return;
    // The flag is cleared and the sheet hidden before the listener is called, so it may start
    // another purchase from its callback without being turned away or having the new sheet hidden.
    _busy = false;
    Overlay().Hide();
    // A refusal by the player leaves the queued outcomes untouched for the next confirmed
    // purchase.
    const PurchaseOutcome outcome = buy ? NextOutcome() : PurchaseOutcome::Cancelled;
    if (outcome == PurchaseOutcome::Cancelled || outcome == PurchaseOutcome::Failed) {
        if (_listener) {
            _listener->OnPurchaseFailed(productId, outcome == PurchaseOutcome::Cancelled
                                                       ? PurchaseFailure::UserCancelled
                                                       : PurchaseFailure::PaymentDeclined);
        }
        return;
    }
    // Charged: the store owes the product until the game finishes the purchase.
    char number[24];
    // Number 7 becomes "000007", and the identifier is "SIM.", the prefix, a dot and that number.
    // The counter moves on before SaveLedger, so the file already holds 8 and a restart does not
    // reuse 7.
    std::snprintf(number, sizeof number, "%06lld", _nextTransaction++);
    const PurchaseDelivery delivery{productId, "SIM." + _ledgerPrefix + "." + number};
    _unfinished.push_back(delivery);
    SaveLedger();
    if (outcome == PurchaseOutcome::Pending) {
        if (_listener) _listener->OnPurchaseFailed(productId, PurchaseFailure::Pending);
        return;
    }
    Deliver(delivery);
}

void SimulatedPurchaseService::Deliver(const PurchaseDelivery& delivery) {
    if (!_listener) return;
    // Any other answer keeps the entry in the ledger for the next Initialize.
    if (_listener->ProcessPurchase(delivery) != PurchaseProcessing::Complete) return;
    // Matched by transaction, since the same product can be in the ledger more than once.
    const auto found = std::find_if(
        _unfinished.begin(), _unfinished.end(),
        [&](const PurchaseDelivery& d) { return d.transactionId == delivery.transactionId; });
    if (found == _unfinished.end()) return;
    _unfinished.erase(found);
    SaveLedger();
}

}  // namespace Tessaroo
