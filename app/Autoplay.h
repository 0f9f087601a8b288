#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/board/Coord.h"

namespace engine {
class App;
}

namespace Tessaroo {

class GameScene;
class WoodBlock;

// A player for soak runs and tools: it plays classic rounds through the
// whole loop with pointer events only — the tutorial when it is due, pieces
// dragged where they clear the most lines, a stuck piece parked in the hold
// box, revival declined, the result popup closed, play pressed at home —
// and reports each round when it reaches the home screen. In challenge mode
// it plays challenge rounds instead: DAILY at home, play on the calendar's
// chosen day, and home from the result whether the day was won or lost.
class Autoplay {
public:
    struct RoundReport {
        int round = 0;
        int score = 0;
        int best = 0;
        int drops = 0;
        std::string scene;
        std::optional<bool> won;  // challenge rounds only
        // What keeping the round after each drop cost the frame (milliseconds).
        double saveMeanMs = 0;
        double saveMaxMs = 0;
        int savesOverMs = 0;  // drops whose save took more than 1 ms
    };

    explicit Autoplay(engine::App& app, bool challenge = false);

    // One decision or pointer step; call once after every frame.
    void Step();
    // A round finished since the last call, if any.
    std::optional<RoundReport> TakeReport();
    int RoundsDone() const { return _roundsDone; }
    // Frames since the last drop landed or the last screen was left.
    int IdleFrames() const { return _idleFrames; }

private:
    struct Move {
        int index = -1;
        Coord head{};
        bool toBox = false;
    };
    enum class Phase { Idle, Press, Carry, Aim, Release, Settle, TapUp };

    bool TapOperation(const char* operation);
    void StepHome();
    bool ChallengeRound() const;
    bool EndChallenge(GameScene& round);
    void PlayRound(GameScene& round);
    std::optional<Move> ChooseMove(GameScene& round) const;
    engine::Vec2 PieceScreen(const WoodBlock& block) const;
    engine::Vec2 AimError(GameScene& round) const;
    void NoteRoundEnd(GameScene& round);

    engine::App& _app;
    bool _challenge = false;
    Phase _phase = Phase::Idle;
    Move _move;
    engine::Vec2 _finger;
    engine::Vec2 _carryFrom;
    int _frames = 0;
    int _idleFrames = 0;
    int _roundsDone = 0;
    int _lastDrops = -1;
    const GameScene* _reportedRound = nullptr;
    std::optional<RoundReport> _pending;
    std::optional<RoundReport> _ready;
};

}  // namespace Tessaroo
