/*
 * Fills the callbacks through which the home screen, the round and start-up reach the shop and the
 * purchase controller, and adds a scenario knob for the local store. The screens thus need no
 * knowledge of ShopView. The callbacks hold the app by reference, so it must outlive them.
 */
#include "game/services/ShopLinks.h"

#include "engine/core/App.h"
#include "engine/scenario/ScenarioKnobs.h"
#include "game/round/RoundLinks.h"
#include "game/services/PurchaseSettings.h"
#include "game/services/Purchaser.h"
#include "game/services/ShopView.h"
#include "game/services/SimulatedPurchaseService.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/StartupLinks.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

namespace {

void ShowShop(engine::App& app, int from) {
    UIManager* manager = UIManager::Instance(app);
    // Without a UI manager the request is dropped.
    if (!manager) return;
    manager->ShowView<ShopView>(
        UIType::ShopView, [from](ShopView& view) { view.Open(from); }, true);
}

}  // namespace

void LinkShop(engine::App& app) {
    app.Extension<HomeLinks>().showShopView = [&app] { ShowShop(app, 0); };
    // The round passes its own reason for opening, which the view keeps as fromType; home uses 0.
    app.Extension<RoundLinks>().showShopView = [&app](int from) { ShowShop(app, from); };
    // No shop subscriber yet: the grant is kept and shown by the balance.
    app.Extension<StartupLinks>().initPurchases = [](engine::App& started) {
        started.Extension<Purchaser>().Init(nullptr);
    };
    // "knob purchase.outcome failed": what the local store does with the next confirmed purchases.
    app.Extension<engine::ScenarioKnobs>().Add(
        "purchase.outcome", [&app](const std::string& value) -> std::optional<std::string> {
            // Left unset here; it is read only after parsing has succeeded.
            PurchaseOutcome outcome;
            if (!ParsePurchaseOutcome(value, outcome)) {
                return "expected success, cancelled, failed or pending";
            }
            Purchaser& purchaser = app.Extension<Purchaser>();
            // The knob may be used before start-up has created a service. Start does nothing if
            // one exists.
            purchaser.Start();
            // The cast gives null for any other service, which has no outcome to set, and the knob
            // then returns an error text.
            auto* store = dynamic_cast<SimulatedPurchaseService*>(purchaser.Service());
            if (!store) return std::string("the purchase service is not the local store");
            store->SetOutcome(outcome);
            return std::nullopt;
        });
}

}  // namespace Tessaroo
