/*
 * Answers sign-in, score and leaderboard calls from local state, with the replies sent through
 * timers on an overlay. Activation comes first, then a successful Authenticate, which opens the
 * way for scores to reach the table and for the leaderboard to be shown. Pending replies hold a
 * weak reference to _alive and fall silent once the object is destroyed.
 */
#include "game/services/SimulatedGameServices.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "game/services/LeaderboardOverlay.h"

namespace Tessaroo {

SimulatedGameServices::SimulatedGameServices(engine::App& app, const GameServicesSettings& settings)
    : _app(app), _settings(settings), _leaderboard(app.Store()) {}

SimulatedGameServices::~SimulatedGameServices() {
    *_alive = false;
}

LeaderboardOverlay& SimulatedGameServices::Overlay() {
    // An expired life token means the overlay's node is gone and the pointer dangles, so a new
    // overlay is created.
    if (!_overlay || _overlayLife.expired()) {
        _overlay = &LeaderboardOverlay::Create(_app);
        _overlayLife = _overlay->GetNode()->LifeToken();
    }
    return *_overlay;
}

void SimulatedGameServices::RequireActivated(const char* call) const {
    if (!_activated) throw std::logic_error(std::string("game services not activated: ") + call);
}

void SimulatedGameServices::SetPlayer(std::string playerId, std::string playerName) {
    _settings.playerId = std::move(playerId);
    _settings.playerName = std::move(playerName);
}

void SimulatedGameServices::Authenticate(std::function<void(bool success)> onDone) {
    RequireActivated("Authenticate");
    ++_signInAttempts;
    // The outcome is fixed when the request is made; a later SetSignInSucceeds affects only later
    // attempts.
    const bool succeeds = _settings.signInSucceeds;
    Overlay().Invoke(
        "GameServicesSignIn", _settings.signInLatencySeconds,
        [this, alive = std::weak_ptr<bool>(_alive), succeeds, onDone = std::move(onDone)] {
            if (!alive.lock()) return;
            // A failed attempt does not sign out a player who was already signed in.
            if (succeeds) _authenticated = true;
            if (onDone) onDone(succeeds);
        });
}

void SimulatedGameServices::SignOut() {
    RequireActivated("SignOut");
    _authenticated = false;
}

void SimulatedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                        std::function<void(bool success)> onDone) {
    RequireActivated("ReportScore");
    // Refused reports count too. The checks below run left to right, so Submit is reached only
    // when the others pass, and a refused score never touches the table. The score is stored at
    // once; only the answer goes through the timer.
    ++_scoreReports;
    // A report from a signed-out player, or to no board, is refused.
    const bool accepted =
        _authenticated && _reportsSucceed && !leaderboardId.empty() &&
        _leaderboard.Submit(leaderboardId, _settings.playerId, _settings.playerName, score);
    Overlay().Invoke("GameServicesReport", 0,
                     [alive = std::weak_ptr<bool>(_alive), accepted, onDone = std::move(onDone)] {
                         if (alive.lock() && onDone) onDone(accepted);
                     });
}

void SimulatedGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    RequireActivated("ShowLeaderboardUI");
    if (!_authenticated) return;
    // An empty identifier asks for the list of boards, not for one board.
    if (leaderboardId.empty()) {
        Overlay().ShowBoards(_leaderboard.Boards());
        return;
    }
    Overlay().ShowBoard("Best scores", _leaderboard.Top(leaderboardId, LeaderboardOverlay::ROWS),
                        _leaderboard.Find(leaderboardId, _settings.playerId));
}

}  // namespace Tessaroo
