#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Tessaroo {

// What the game needs of the platform's game services: sign-in, one score
// report and the leaderboard screens. Answers arrive later on the main thread;
// any call may throw, and callers treat a throw as a failed attempt.
class GameServicesSdk {
public:
    virtual ~GameServicesSdk() = default;

    virtual void Activate() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> onDone) = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> onDone) = 0;
    // An empty identifier shows the screen of every leaderboard.
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
};

}  // namespace Tessaroo
