/*
 * Stores a handler in HomeLinks that looks up the view manager on each call and opens CircleView.
 * It holds app by reference, so app must outlive it.
 */
#include "game/rewards/WheelLinks.h"

#include "engine/core/App.h"
#include "game/rewards/CircleView.h"
#include "game/shell/HomeLinks.h"
#include "game/shell/UIManager.h"

namespace Tessaroo {

void LinkLuckyWheel(engine::App& app) {
    app.Extension<HomeLinks>().showCircleView = [&app] {
        UIManager* manager = UIManager::Instance(app);
        if (!manager) return;
        manager->ShowView<CircleView>(
            UIType::CircleView, [](CircleView& view) { view.Open(); }, true);
    };
}

}  // namespace Tessaroo
