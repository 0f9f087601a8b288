#pragma once

namespace engine {
class App;
}

namespace Tessaroo {

// When the rating popup opens by itself after a classic round, the daily
// reset of the day counters, and the way to the store page. The app's one
// instance is app.Extension<RateManager>(); it works on the app's UserData.
class RateManager {
public:
    explicit RateManager(engine::App& app) : _app(app) {}

    // True when a new day began (the day counters are back to 0).
    bool CheckNewDay();
    // Never once rated or after AUTO_RATE_DAY_COUNT automatic prompts today;
    // otherwise on a new record or on every AUTO_RATE_DAY_ROUND-th round of the day.
    bool NeedShowRate(bool newRecord);
    // One more automatic prompt today, unless the player has rated.
    void UpdateAutoCount();
    // Marks the game rated, then opens the store page (a failure to open is ignored).
    void ConfirmRate();

private:
    engine::App& _app;
};

}  // namespace Tessaroo
