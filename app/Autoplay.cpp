/*
 * Drives the game as a state machine that sends at most one pointer event per Step(). A tap is
 * pressed in one call, released in the next and followed by a pause; a drag runs through Carry,
 * Aim and Release into the same pause. New decisions are made only in Idle, where the active scene
 * and the mode choose between the home screen, the way to the calendar, the end of a challenge and
 * ordinary play. A round's numbers are read while its result popup is up, held in _pending, and
 * moved to _ready at Home for TakeReport().
 */
#include "app/Autoplay.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/board/BlockBoard.h"
#include "game/board/BoardMask.h"
#include "game/board/Globals.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/playerdata/UserData.h"
#include "game/round/GameScene.h"
#include "game/tutorial/GuideManager.h"

namespace Tessaroo {

namespace {

constexpr int POINTER = 0;
constexpr int CARRY_STEPS = 8;
constexpr int LIFT_FRAMES = 12;  // the lift takes its action time before the aim settles
constexpr int AIM_STEPS = 4;
constexpr int SETTLE_FRAMES = 30;
constexpr float AIM_TOLERANCE = 2.0f;  // pixels

}  // namespace

Autoplay::Autoplay(engine::App& app, bool challenge) : _app(app), _challenge(challenge) {}

std::optional<Autoplay::RoundReport> Autoplay::TakeReport() {
    // A plain move would leave the optional engaged; the exchange is what makes a second call come
    // back empty. A report not collected before the next one arrives is overwritten.
    return std::exchange(_ready, std::nullopt);
}

// Only presses: the matching PointerUp comes from TapUp on the next Step(), at the stored point,
// so it is sent even if the button has gone by then. Returns false and changes nothing when no
// active button has the operation, which lets callers chain alternatives. Call it only from Idle,
// since it overwrites _finger and _phase.
bool Autoplay::TapOperation(const char* operation) {
    engine::Button* button = engine::Button::FindActiveByOperation(_app, operation);
    if (!button) return false;
    _finger = button->ScreenCenter();
    _app.Input().PointerDown(POINTER, _finger);
    _phase = Phase::TapUp;
    _frames = 0;
    return true;
}

void Autoplay::Step() {
    ++_idleFrames;
    engine::InputRouter& input = _app.Input();
    switch (_phase) {
        // TapUp and Settle run before the loading check, so a press that starts a scene change is
        // still released while the next scene loads.
        case Phase::TapUp:
            input.PointerUp(POINTER, _finger);
            _phase = Phase::Settle;
            _frames = 0;
            return;
        case Phase::Settle:
            if (++_frames >= SETTLE_FRAMES) _phase = Phase::Idle;
            return;
        default:
            break;
    }
    if (_app.Scenes().IsLoading()) return;
    const std::string& scene = _app.Scenes().ActiveSceneName();
    if (scene == "Home") {
        if (_pending) {
            _pending->scene = scene;
            // Emptying _pending here makes one round count once, however long the home screen
            // stays up.
            _ready = std::exchange(_pending, std::nullopt);
            ++_roundsDone;
        }
        if (_phase == Phase::Idle) StepHome();
        return;
    }
    GameScene* round = GameScene::instance(_app);
    if (scene != "Game" || !round) return;
    // A due tutorial is played even in challenge mode, so the way to the calendar is taken only
    // once it is over.
    if (_challenge && !ChallengeRound() && !_app.Extension<UserData>().NeedShowGuide()) {
        // A launch lands in a classic round: the settings popup's home leads to the calendar.
        if (_phase == Phase::Idle && !TapOperation("OnHome")) TapOperation("ShowSettingsView");
        return;
    }
    if (_challenge && ChallengeRound() && _phase == Phase::Idle && EndChallenge(*round)) return;
    PlayRound(*round);
}

void Autoplay::StepHome() {
    if (!_challenge) {
        if (TapOperation("OnPlayClick")) _idleFrames = 0;
        return;
    }
    // The calendar opens on the latest playable day without a crown.
    if (TapOperation("OnPlay") || TapOperation("OnChallengeClick")) _idleFrames = 0;
}

bool Autoplay::ChallengeRound() const {
    return _app.Extension<WoodConfig>().mGameType == WoodConfig::GameType::Challenge;
}

// The result of a challenge, won or lost, is left for the home screen; until
// it shows, a won round only waits (the celebration, the door, the calendar).
bool Autoplay::EndChallenge(GameScene& round) {
    const bool won = round.GetCurScore() >= _app.Extension<WoodConfig>().CHALLENGE_SCORE_NEED;
    if (engine::Button::FindActiveByOperation(_app, "OnBtnPlay")) {
        // Noted before the tap, while the round is still there to be read.
        NoteRoundEnd(round);
        if (won) {
            TapOperation("OnBtnPlay");
        } else {
            TapOperation("Close");
        }
        return true;
    }
    if (!won) return false;
    // The interstitial that may come before the result is closed.
    if (TapOperation("CloseAd")) return true;
    // Once the score is reached PlayRound() is no longer called, so the winning drop is counted as
    // progress here.
    if (round.StepThisRound() != _lastDrops) {
        _lastDrops = round.StepThisRound();
        _idleFrames = 0;
    }
    return true;
}

void Autoplay::NoteRoundEnd(GameScene& round) {
    // The popup can be seen on several steps, so a round already noted is skipped. The address
    // alone would not do, as a later round may sit at the same one; by then Home has emptied
    // _pending.
    if (_reportedRound == &round && _pending) return;
    _reportedRound = &round;
    RoundReport report;
    report.round = _roundsDone + 1;
    report.score = round.GetCurScore();
    report.best = _app.Extension<UserData>().ClassicBestScore();
    report.drops = round.StepThisRound();
    const GameScene::DropSaveCost& saves = round.DropSaveCosts();
    // Seconds become milliseconds: 20 saves taking 0.03 s in all give a mean of 1.5 ms. With no
    // saves the mean stays 0 and nothing is divided by zero.
    if (saves.count > 0) report.saveMeanMs = 1000 * saves.totalSeconds / saves.count;
    report.saveMaxMs = 1000 * saves.maxSeconds;
    report.savesOverMs = saves.overMillisecond;
    if (_challenge) {
        report.won = report.score >= _app.Extension<WoodConfig>().CHALLENGE_SCORE_NEED;
    }
    _pending = report;
}

// Idle decides and presses; the later phases each move or release the finger. The chosen move is
// kept in _move and not reconsidered until the drop has settled.
void Autoplay::PlayRound(GameScene& round) {
    engine::InputRouter& in = _app.Input();
    if (_phase == Phase::Idle) {
        if (round.IsGameOver()) {
            // The result popup ends the round; any other popup on the way
            // (the revival offer, an ad, the rating prompt) is declined.
            if (engine::Button::FindActiveByOperation(_app, "OnBtnPlay")) {
                NoteRoundEnd(round);
                TapOperation("OnBtnPlay");
                return;
            }
            for (const char* op : {"CloseAd", "Close", "OnCloseBtn"}) {
                if (TapOperation(op)) return;
            }
            return;
        }
        // A gift offered as the round starts (the update reward) is taken, as a player would.
        if (TapOperation("OnGetReward")) return;
        if (round.StepThisRound() != _lastDrops) {
            _lastDrops = round.StepThisRound();
            _idleFrames = 0;
        }
        if (round.checkGameOver() || round.IsPlayChallengeAni()) return;
        const std::optional<Move> move = ChooseMove(round);
        if (!move) return;
        _move = *move;
        WoodBlock* block = round.GetBlock(_move.index);
        // A moving piece is left for a later frame; nothing has been pressed yet, so Idle simply
        // tries again.
        if (!block || block->IsMoving()) return;
        _carryFrom = PieceScreen(*block);
        _finger = _carryFrom;
        in.PointerDown(POINTER, _finger);
        _phase = Phase::Carry;
        _frames = 0;
        return;
    }
    switch (_phase) {
        case Phase::Carry: {
            ++_frames;
            const engine::Vec2 to = _move.toBox
                                        ? engine::Vec2{round.TempBoxPos().x, round.TempBoxPos().y}
                                        : _carryFrom + AimError(round);
            const float t = static_cast<float>(_frames) / CARRY_STEPS;
            _finger = {_carryFrom.x + (to.x - _carryFrom.x) * t,
                       _carryFrom.y + (to.y - _carryFrom.y) * t};
            in.PointerMove(POINTER, _finger);
            if (_frames >= CARRY_STEPS + LIFT_FRAMES) {
                _phase = Phase::Aim;
                _frames = 0;
            }
            return;
        }
        case Phase::Aim: {
            // The piece follows the finger one to one: move the finger by the
            // remaining distance between the piece and where it should land.
            const engine::Vec2 error = AimError(round);
            // Allows at most 4 corrections: the fifth call goes to Release wherever the piece is.
            // A zero error, which is also what AimError() gives for a missing block or camera,
            // ends the aim at once.
            if (++_frames > AIM_STEPS ||
                (std::fabs(error.x) < AIM_TOLERANCE && std::fabs(error.y) < AIM_TOLERANCE)) {
                _phase = Phase::Release;
                return;
            }
            // A piece that would land at (100, 200) with its target at (130, 190) moves the finger
            // by (30, -10).
            _finger = _finger + error;
            in.PointerMove(POINTER, _finger);
            return;
        }
        case Phase::Release:
            in.PointerUp(POINTER, _finger);
            _phase = Phase::Settle;
            _frames = 0;
            return;
        default:
            return;
    }
}

engine::Vec2 Autoplay::PieceScreen(const WoodBlock& block) const {
    if (!block.touchCamera) return {};
    return block.touchCamera->WorldToScreenPoint(block.GetNode()->WorldPosition());
}

// Screen distance from where the dragged piece would land now to its target.
engine::Vec2 Autoplay::AimError(GameScene& round) const {
    WoodBlock* block = round.GetBlock(_move.index);
    if (!block || !round.blockBoard || !round.mainCamera) return {};
    if (_move.toBox) {
        engine::Node* piece = block->blockTransform ? block->blockTransform : block->GetNode();
        if (!block->blockCamera) return {};
        const engine::Vec2 at = block->blockCamera->WorldToScreenPoint(piece->WorldPosition());
        return {round.TempBoxPos().x - at.x, round.TempBoxPos().y - at.y};
    }
    // Both points are local to the board, so they go through the same transform and camera; their
    // difference on screen can be added straight to the finger.
    const auto boardToWorld = round.blockBoard->GetNode()->LocalToWorld();
    const engine::Vec2 head = block->BoardHeadPoint();
    const engine::Vec3 target = BlockBoard::GetPosByCoords(_move.head);
    const engine::Vec2 now =
        round.mainCamera->WorldToScreenPoint(boardToWorld.TransformPoint({head.x, head.y, 0}));
    const engine::Vec2 want =
        round.mainCamera->WorldToScreenPoint(boardToWorld.TransformPoint({target.x, target.y, 0}));
    return {want.x - now.x, want.y - now.y};
}

// The placement (of a tray or hold-box piece) clearing the most lines, then
// the one covering the most cells; in the tutorial only where the step allows. With nothing that
// fits, a stuck tray piece goes to a free hold box.
std::optional<Autoplay::Move> Autoplay::ChooseMove(GameScene& round) const {
    if (!round.blockBoard) return std::nullopt;
    const BoardMask& board = round.blockBoard->Mask();
    const std::uint64_t occupied = board.Occupied();
    const bool guide = round.NeedShowGuide();
    const GuideManager* driver = round.guideManager;
    std::optional<Move> best;
    int bestLines = -1;
    int bestCells = -1;
    for (int i = 0; i < GameScene::HOLDER_COUNT; ++i) {
        WoodBlock* block = round.GetBlock(i);
        if (!block || block->IsEmpty() || block->IsMoving()) continue;
        const PieceShape& shape = block->GetShape();
        // Each set bit of rest is a head cell where the shape fits, and rest & (rest - 1) drops
        // the lowest one: 0b10100 yields cell 2, then cell 4.
        for (std::uint64_t rest = shape.FitHeads(occupied); rest != 0; rest &= rest - 1) {
            const int k = std::countr_zero(rest);
            const Coord head = Coord::FromIndex(k);
            const std::uint64_t cells = shape.CellsAt(k);
            bool allowed = true;
            for (std::uint64_t cell = cells; guide && cell != 0; cell &= cell - 1) {
                // In the tutorial every covered cell must be valid; with no guide manager no
                // placement is allowed.
                if (!driver || !driver->IsValidCoord(Coord::FromIndex(std::countr_zero(cell)))) {
                    allowed = false;
                }
            }
            if (!allowed) continue;
            const int lineCount = board.PredictMask(cells).Count();
            // Lines decide first: a 3-cell piece clearing 1 line beats a 9-cell piece clearing
            // none. Both comparisons are strict, so of equal moves the first found stays: the
            // lowest holder, then the lowest cell index.
            if (lineCount > bestLines ||
                (lineCount == bestLines && shape.CellCount() > bestCells)) {
                best = Move{i, head, false};
                bestLines = lineCount;
                bestCells = shape.CellCount();
            }
        }
    }
    // The tutorial never parks a piece: with no allowed placement nothing is returned and the
    // caller tries again on a later frame.
    if (best || guide) return best;
    WoodBlock* box = round.GetBlock(GameScene::TEMP_BOX_INDEX);
    if (!box || !box->IsEmpty() || !_app.Extension<UserData>().OpenTempBox()) return std::nullopt;
    // The first usable tray piece is taken; its head stays at the default because toBox makes
    // AimError() ignore it.
    for (int i = 0; i < WoodConfig::BLOCK_CREATE_NUM_ONCE; ++i) {
        WoodBlock* block = round.GetBlock(i);
        if (block && !block->IsEmpty() && !block->IsMoving()) return Move{i, {}, true};
    }
    return std::nullopt;
}

}  // namespace Tessaroo
