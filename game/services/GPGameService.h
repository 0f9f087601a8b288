#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/services/GameServicesSettings.h"

namespace engine {
class App;
class Behaviour;
}  // namespace engine

namespace Tessaroo {

class GameServicesSdk;

// The game's one contact with the game services: sign-in, the classic best
// score on one leaderboard, and its screen. The app's one instance is
// app.Extension<GPGameService>(); nothing happens before InitGameService.
// Every call into the services swallows their failures: the attempt just ends.
class GPGameService {
public:
    explicit GPGameService(engine::App& app);
    ~GPGameService();  // signs out
    GPGameService(const GPGameService&) = delete;
    GPGameService& operator=(const GPGameService&) = delete;

    // Activates the local simulation with the "settings" resource's
    // "gameServices" section.
    void InitGameService();
    // A second init does nothing.
    void InitGameService(const GameServicesSettings& settings,
                         std::unique_ptr<GameServicesSdk> sdk);
    bool IsInitialized() const { return _sdk != nullptr; }

    // Signs in with no follow-up; nothing while signed in or signing in.
    void SignIn();
    // `from`: 0 home, 1 settings in a round, 2 classic result screen. A signed-
    // out player is signed in first, and a best score not yet accepted is
    // submitted before the board shows. Presses are taken once per 0.5 s.
    void ShowLeaderboard(const std::string& leaderboardID, int from);
    // Only while signed in. An accepted report of the current best marks it submitted.
    void SubmitScore(std::int64_t score, std::function<void()> onSucceed = nullptr);
    void SignOut();

    const std::string& LeaderboardId() const { return _settings.leaderboardId; }
    bool IsSignedIn() const;
    bool WaitingForAuth() const { return _waitingForAuth; }
    bool CanClick() const { return canClick; }
    int FromType() const { return fromType; }
    GameServicesSdk* Sdk() const { return _sdk.get(); }

    static constexpr double CLICK_BLOCK_SECONDS = 0.5;
    static constexpr const char* CAN_CLICK_CALL = "CanClick";

private:
    void SignInThen(std::function<void()> followUp);
    void ShowBoard(const std::string& leaderboardID);
    engine::Behaviour& Host();

    engine::App& _app;
    GameServicesSettings _settings;
    std::unique_ptr<GameServicesSdk> _sdk;
    engine::Behaviour* _host = nullptr;  // owns the click timer
    std::weak_ptr<void> _hostLife;
    bool _waitingForAuth = false;
    bool canClick = true;
    int fromType = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessaroo
