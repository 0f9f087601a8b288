#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// Plugs the shop into the screens that open it (the home screen's shop
// button, the round's shop entries) and the purchase controller into
// start-up, so a purchase the store still holds arrives at launch.
void LinkShop(engine::App& app);

}  // namespace Tessaroo
