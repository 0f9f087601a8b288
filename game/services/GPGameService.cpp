#include "game/services/GPGameService.h"

#include <utility>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/playerdata/LocalConfig.h"
#include "game/playerdata/UserData.h"
#include "game/services/GameServicesSdk.h"
#include "game/services/SimulatedGameServices.h"

namespace Tessaroo {

GPGameService::GPGameService(engine::App& app) : _app(app) {}

GPGameService::~GPGameService() {
    *_alive = false;
    SignOut();
}

void GPGameService::InitGameService() {
    if (_sdk) return;
    const auto settings =
        GameServicesSettings::FromJson(_app.GetResources().LoadJson("settings"), "settings.json");
    InitGameService(settings, std::make_unique<SimulatedGameServices>(_app, settings));
}

void GPGameService::InitGameService(const GameServicesSettings& settings,
                                    std::unique_ptr<GameServicesSdk> sdk) {
    if (_sdk || !sdk) return;
    _settings = settings;
    _sdk = std::move(sdk);
    try {
        _sdk->Activate();
    } catch (...) {
        // Later calls fail and are ignored in turn.
    }
}

engine::Behaviour& GPGameService::Host() {
    if (!_host || _hostLife.expired()) {
        engine::Node* node = _app.SceneRoot().AddChild("GPGameService");
        _app.DontDestroyOnLoad(node);
        _host = node->AddComponent<engine::Behaviour>();
        _hostLife = node->LifeToken();
    }
    return *_host;
}

bool GPGameService::IsSignedIn() const {
    if (!_sdk) return false;
    try {
        return _sdk->IsAuthenticated();
    } catch (...) {
        return false;
    }
}

void GPGameService::SignIn() {
    SignInThen(nullptr);
}

void GPGameService::SignInThen(std::function<void()> followUp) {
    if (!_sdk || IsSignedIn() || _waitingForAuth) return;
    _waitingForAuth = true;
    try {
        _sdk->Authenticate(
            [this, alive = std::weak_ptr<bool>(_alive), followUp = std::move(followUp)](bool ok) {
                if (!alive.lock()) return;
                _waitingForAuth = false;
                if (ok && followUp) followUp();
            });
    } catch (...) {
        // A sign-in that never started must not block the next one.
        _waitingForAuth = false;
    }
}

void GPGameService::ShowLeaderboard(const std::string& leaderboardID, int from) {
    if (!canClick) return;
    canClick = false;
    Host().Invoke(CAN_CLICK_CALL, CLICK_BLOCK_SECONDS, [this] { canClick = true; });
    if (_waitingForAuth) return;
    fromType = from;
    if (IsSignedIn()) {
        ShowBoard(leaderboardID);
        return;
    }
    SignInThen([this, leaderboardID] {
        if (_app.Store().GetInt(LocalConfig::CLASSIC_BEST_SCORE_SUBMIT, 0) != 0) {
            ShowBoard(leaderboardID);
            return;
        }
        // The accepted report itself marks the best as submitted.
        SubmitScore(_app.Extension<UserData>().ClassicBestScore(),
                    [this, leaderboardID] { ShowBoard(leaderboardID); });
    });
}

void GPGameService::ShowBoard(const std::string& leaderboardID) {
    try {
        _sdk->ShowLeaderboardUI(leaderboardID);
    } catch (...) {
    }
}

void GPGameService::SubmitScore(std::int64_t score, std::function<void()> onSucceed) {
    if (!IsSignedIn()) return;
    try {
        _sdk->ReportScore(score, _settings.leaderboardId,
                          [this, alive = std::weak_ptr<bool>(_alive), score,
                           onSucceed = std::move(onSucceed)](bool ok) {
                              if (!alive.lock() || !ok) return;
                              // A report answered after a newer best must not mark that one sent.
                              if (score >= _app.Extension<UserData>().ClassicBestScore()) {
                                  _app.Store().SetInt(LocalConfig::CLASSIC_BEST_SCORE_SUBMIT, 1);
                              }
                              if (onSucceed) onSucceed();
                          });
    } catch (...) {
    }
}

void GPGameService::SignOut() {
    if (!IsSignedIn()) return;
    try {
        _sdk->SignOut();
    } catch (...) {
    }
}

}  // namespace Tessaroo
