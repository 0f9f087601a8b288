#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/services/GameServicesSdk.h"
#include "game/services/GameServicesSettings.h"
#include "game/services/LocalLeaderboard.h"

namespace engine {
class App;
}

namespace Tessaroo {

class LeaderboardOverlay;

// Local game services: sign-in answers after the configured latency with the
// configured outcome, a score report lands in the local leaderboard table and
// is answered on the next frame, and the leaderboard screen is the full-screen
// overlay. Before Activate every call but the state query throws, as the real
// services do when activation failed. Tests drive the outcomes through the knobs.
class SimulatedGameServices : public GameServicesSdk {
public:
    SimulatedGameServices(engine::App& app, const GameServicesSettings& settings);
    ~SimulatedGameServices() override;

    void Activate() override { _activated = true; }
    bool IsAuthenticated() const override { return _authenticated; }
    void Authenticate(std::function<void(bool success)> onDone) override;
    void SignOut() override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> onDone) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;

    // Knobs for tests and scenarios.
    void SetSignInLatency(double seconds) { _settings.signInLatencySeconds = seconds; }
    void SetSignInSucceeds(bool succeeds) { _settings.signInSucceeds = succeeds; }
    void SetReportsSucceed(bool succeed) { _reportsSucceed = succeed; }
    void SetPlayer(std::string playerId, std::string playerName);

    bool IsActivated() const { return _activated; }
    int SignInAttempts() const { return _signInAttempts; }
    int ScoreReports() const { return _scoreReports; }
    const std::string& PlayerId() const { return _settings.playerId; }
    LocalLeaderboard& Leaderboard() { return _leaderboard; }
    LeaderboardOverlay& Overlay();

private:
    void RequireActivated(const char* call) const;

    engine::App& _app;
    GameServicesSettings _settings;
    LocalLeaderboard _leaderboard;
    LeaderboardOverlay* _overlay = nullptr;
    std::weak_ptr<void> _overlayLife;
    bool _activated = false;
    bool _authenticated = false;
    bool _reportsSucceed = true;
    int _signInAttempts = 0;
    int _scoreReports = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessaroo
