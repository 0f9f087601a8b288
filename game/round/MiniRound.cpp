/*
 * Runs a complete round loop on the game scene. Start loads the player data, hooks the board's
 * callbacks to this controller, lays the scene out and opens the door; ShowTouchBlocks then deals
 * the first pieces. A successful drop comes back through OnDropSuc, which greys the pieces that no
 * longer fit and then either deals again, schedules GameOver or lets play go on. GameOver leads to
 * CloseDoor, and AfterCloseDoor to ReplayGame, which clears the round and opens the door again.
 * Score, hit count and step count live here, and the board's hooks read or change them.
 */
#include "game/round/MiniRound.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/WoodBlock.h"
#include "game/board/WoodConfig.h"
#include "game/round/DoorAni.h"
#include "game/round/ScreenFit.h"
#include "game/shell/AudioManager.h"

namespace Tessaroo {

namespace {

// The best score's colour until the running score reaches it.
constexpr engine::Color COLOR_BEST_DEFAULT{0.34509805f, 0.1764706f, 0.09019608f, 1.0f};
constexpr engine::Color COLOR_BEST_REACHED{1, 1, 1, 1};

engine::Vec3 Uniform(float s) {
    return {s, s, s};
}

// Tolerates an unwired node and skips the call when the state already matches, so callers can
// repeat it freely.
void SetNodeActive(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

// Half the screen extent of a piece along one axis, from its head offset.
float HalfExtent(float head, float s) {
    // The head sits half a cell further out for each extra cell, so the offset gives the cell
    // count. With s = 75, an offset of 0.6 gives floor(2 + 1) = 3 cells and a half extent of
    // 112.5; an offset near 0 means one cell and 37.5.
    const float h = std::fabs(head);
    if (h <= MiniRound::CENTRED_HEAD) return s * 0.5f;
    return s * std::floor(h / MiniRound::HEAD_STEP + 1.0f) * 0.5f;
}

}  // namespace

// OnDropSuc and GameOver schedule these two by name and delay alone, so the strings here must
// match the ones passed to Invoke.
MiniRound::MiniRound() {
    Bind("GameOver", [this] { GameOver(); });
    Bind("CloseDoor", [this] { CloseDoor(); });
}

// Each key repeats its member's exact spelling, the triple m of curScoreCommmon included. A field
// may stay unwired, which is why the methods below test these pointers before use.
void MiniRound::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("blockBoard", blockBoard);
    fields.Wire("blockList", blockList);
    fields.Wire("curScoreCommmon", curScoreCommmon);
    fields.Wire("bestScoreText", bestScoreText);
    fields.Wire("txtGold", txtGold);
    fields.Wire("goCrown", goCrown);
    fields.Wire("goCurScoreCommon", goCurScoreCommon);
    fields.Wire("goBestScoreCommon", goBestScoreCommon);
    fields.Wire("goCurScoreChallenge", goCurScoreChallenge);
    fields.Wire("goBestScoreChallenge", goBestScoreChallenge);
    fields.Wire("doorAni", doorAni);
    fields.Wire("boardAni", boardAni);
    fields.Wire("centerNode", centerNode);
    fields.Wire("woodNode", woodNode);
    fields.Wire("background", background);
    fields.Wire("btnSettings", btnSettings);
    fields.Wire("imgTempBoxLocker", imgTempBoxLocker);
    fields.Wire("imgTempBoxEnable", imgTempBoxEnable);
    fields.Wire("goNoSpaceLeft", goNoSpaceLeft);
    fields.Wire("mainCamera", mainCamera);
    fields.Wire("blockCamera", blockCamera);
}

WoodConfig& MiniRound::Config() const {
    return GetApp().Extension<WoodConfig>();
}

WoodConfig::GameType MiniRound::GetGameType() const {
    return Config().mGameType;
}

// Gives null for an index outside the list, and also for a holder left empty in the scene, so
// callers test the result.
WoodBlock* MiniRound::GetBlock(int index) {
    if (index < 0 || index >= static_cast<int>(blockList.size())) return nullptr;
    return blockList[static_cast<std::size_t>(index)];
}

// Start: everything in the scene has woken, so the animators know their clips.
void MiniRound::Start() {
    engine::App& app = GetApp();
    // The loading scene's first steps, until there is one.
    _userData = &app.Extension<UserData>();
    _userData->Init();
    app.Extension<AudioManager>().SetUserData(_userData);
    // A wrong holder count is only reported. The scene still opens, but no dealer is made below,
    // so CreateNextBlocks does nothing and GetRandomBlock gives 0.
    if (blockList.size() != HOLDER_COUNT || !blockBoard) {
        std::fprintf(stderr, "MiniRound on %s: needs the board and %d piece holders, has %zu\n",
                     GetNode()->Path().c_str(), HOLDER_COUNT, blockList.size());
    }
    _slots.clear();
    for (std::size_t i = 0; i < blockList.size(); ++i) {
        WoodBlock* block = blockList[i];
        if (!block) continue;
        block->SetRound(this);
        // The index is the position in blockList, not in _slots, so GetBlock finds the same piece
        // again even when a null holder was skipped.
        block->SetIndex(static_cast<int>(i));
        _slots.push_back(block);
    }
    if (doorAni) {
        if (auto* door = doorAni->GetNode()->GetComponent<DoorAni>()) door->SetRound(this);
    }
    WireHooks();

    SetSettingsEnabled(false);
    ApplyLayout();
    OpenDoor();

    Config().isShowRotating = false;
    _isGameOver = false;
    SetNodeActive(goBestScoreCommon, true);
    SetNodeActive(goCurScoreCommon, true);
    SetNodeActive(goBestScoreChallenge, false);
    SetNodeActive(goCurScoreChallenge, false);
    SetNodeActive(goNoSpaceLeft, false);
    ResetScore();
    // A null holder makes _slots shorter than blockList, so this count also rules out dealing into
    // an incomplete tray.
    if (blockBoard && _slots.size() == HOLDER_COUNT) {
        _dealBoard.emplace(*blockBoard);
        // The dealer fills the tray only; the hold box is the fourth slot it never touches.
        _dealer.emplace(app, *_dealBoard, _slots, *this);
    }
    UpdateGoldUI();
    SetNodeActive(imgTempBoxLocker, !_userData->OpenTempBox());
    ShowTempBoxEnable(false);
}

// The callbacks capture this controller by raw pointer, so the board must not call them once it is
// gone. The hit count is stored here and the board reads and writes it through getHits and
// setHits.
void MiniRound::WireHooks() {
    if (!blockBoard) return;
    BoardHooks& hooks = blockBoard->hooks;
    hooks.onDropSuc = [this](float delay) { OnDropSuc(delay); };
    hooks.onDropFailed = [this](int index) { OnDropFailed(index); };
    hooks.updateScore = [this](int points) { UpdateScore(points); };
    hooks.getHits = [this] { return _iHits; };
    hooks.setHits = [this](int hits) { _iHits = hits; };
    hooks.addStepThisRound = [this] { ++_iStepThisRound; };
    // No tutorial runs under this controller.
    hooks.needShowGuide = [] { return false; };
}

void MiniRound::Update(float /*deltaTime*/) {
    // A resized window lays the scene out again.
    engine::App& app = GetApp();
    // ApplyLayout stores the size it used, so this fires once for each change and not on every
    // frame.
    if (app.ScreenWidth() != _layoutWidth || app.ScreenHeight() != _layoutHeight) ApplyLayout();
}

// Focus can be lost before Start has run, when there is no player data to save yet.
void MiniRound::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && _userData) _userData->SaveData();
}

// Layout

void MiniRound::ApplyLayout() {
    engine::App& app = GetApp();
    _layoutWidth = app.ScreenWidth();
    _layoutHeight = app.ScreenHeight();
    // The scene's own scale is taken only on the first layout. Later layouts multiply that saved
    // value; reading the node again would pile one tall-screen factor on another with each resize.
    if (woodNode && !_laidOut) _woodSceneScale = woodNode->localScale;
    _laidOut = true;
    const float tall = ScreenFit::TallScreenFactor(_layoutWidth, _layoutHeight);
    if (centerNode) centerNode->localScale = Uniform(ScreenFit::CENTER_SCALE * tall);
    if (woodNode) woodNode->localScale = _woodSceneScale * tall;
    if (background && mainCamera) {
        // Covers the whole view whatever its shape.
        const float ppu = mainCamera->PixelsPerUnit();
        if (ppu > 0) background->size = {_layoutWidth / ppu, _layoutHeight / ppu};
    }
    // Both placements read woodNode's scale and world positions, so they must follow the scaling
    // above.
    PlaceBoard();
    PlaceHolders();
    _screenScale = ScreenFit::ScreenScale(_layoutWidth, _layoutHeight);
    _tempBoxDistanceW = static_cast<int>(_screenScale * WoodConfig::TEMP_BOX_ENABLE_AREA_W);
    _tempBoxDistanceH = static_cast<int>(_screenScale * WoodConfig::TEMP_BOX_ENABLE_AREA_H);
}

// The wooden cells live in the block camera's world: the cell frame moves
// there and sits where the board frame shows on screen.
void MiniRound::PlaceBoard() {
    // Goes through screen space because the two cameras have separate worlds: board frame to
    // screen by the main camera, screen to world by the block camera at woodNode's depth, then
    // into woodNode's local space, which is what AdaptPos is given.
    if (!blockBoard || !woodNode || !mainCamera || !blockCamera) return;
    engine::Node* cells = blockBoard->blockNode;
    if (!cells) return;
    // Runs only on the first layout. The scale is reset so that the cells take their size from
    // woodNode alone.
    if (cells->Parent() != woodNode) {
        cells->SetParent(woodNode);
        cells->localScale = {1, 1, 1};
    }
    const engine::Vec2 screen =
        mainCamera->WorldToScreenPoint(blockBoard->GetNode()->WorldPosition());
    const float depth = blockCamera->ViewDepth(woodNode->WorldPosition());
    const engine::Vec3 world =
        blockCamera->ScreenToWorldPoint(engine::Vec3{screen.x, screen.y, depth});
    const engine::Vec3 local = woodNode->LocalToWorld().Inverse().TransformPoint(world);
    blockBoard->AdaptPos(local, woodNode->localScale.y);
}

void MiniRound::PlaceHolders() {
    const float areaScale = woodNode ? woodNode->localScale.y : 1.0f;
    for (WoodBlock* block : blockList) {
        if (!block) continue;
        block->AdaptPos(areaScale);
        // A piece at rest follows its slot when the screen changes shape.
        engine::Node* piece = block->blockTransform ? block->blockTransform : block->GetNode();
        // Only a piece resting under its own touch node is moved. One being dragged or still
        // gliding is left alone, or a resize would snatch it from the finger or fight its tween.
        if (piece != block->GetNode() && piece->Parent() == block->touchNode &&
            !block->IsTouching() && !GetApp().Tweens().IsTweening(piece)) {
            piece->localPosition = block->GetOriginalPos();
        }
    }
    // Cached for PreShowTempBox and GetTempBoxScreenY, so it has to be refreshed whenever the
    // layout changes.
    WoodBlock* box = GetBlock(TEMP_BOX_INDEX);
    if (box && box->touchCamera) {
        _tempBoxScreenPos = box->touchCamera->WorldToScreenPoint(box->GetNode()->WorldPosition());
    }
}

// Door

void MiniRound::OpenDoor() {
    if (doorAni) {
        // ShowTouchBlocks switches the door's node off once the door is open, so it is switched on
        // again before each animation, here and in CloseDoor.
        SetNodeActive(doorAni->GetNode(), true);
        doorAni->Play(DoorAni::STATE_OPEN);
    }
    if (blockBoard) blockBoard->OpenBoard();
    if (boardAni) {
        SetNodeActive(boardAni->GetNode(), true);
        boardAni->Play(DoorAni::BOARD_STATE_OPEN);
    }
}

void MiniRound::CloseDoor() {
    if (doorAni) {
        SetNodeActive(doorAni->GetNode(), true);
        doorAni->Play(DoorAni::STATE_CLOSE);
    }
    if (blockBoard) blockBoard->CloseBoard();
    if (boardAni) {
        SetNodeActive(boardAni->GetNode(), true);
        boardAni->Play(DoorAni::BOARD_STATE_CLOSE);
    }
}

// The holders are placed before dealing so that new pieces start from the current slot positions.
// The hit count starts again from 0 here, not in ReplayGame.
void MiniRound::ShowTouchBlocks() {
    if (doorAni) SetNodeActive(doorAni->GetNode(), false);
    PlaceHolders();
    CreateNextBlocks(true);
    _iHits = 0;
}

void MiniRound::AfterCloseDoor() {
    ReplayGame();
}

// Pieces

void MiniRound::CreateNextBlocks(bool move) {
    if (_dealer) _dealer->CreateMethod(move);
}

int MiniRound::GetRandomBlock() {
    return _dealer ? _dealer->GetRandomBlock() : 0;
}

void MiniRound::PreShow(int index, bool showHint) {
    WoodBlock* block = GetBlock(index);
    if (block && blockBoard) blockBoard->PreShow(*block, showHint, block->BoardHeadPoint());
}

void MiniRound::DropBlock(int index) {
    WoodBlock* block = GetBlock(index);
    if (!block || !blockBoard) return;
    blockBoard->DropBlock(*block);
    // The highlight goes out only after the board has handled the drop, because OnDropFailed reads
    // it to tell a parked piece from a missed drop.
    ShowTempBoxEnable(false);
}

void MiniRound::OnDropFailed(int index) {
    WoodBlock* block = GetBlock(index);
    if (!block) return;
    // The lit highlight is the decision itself: PreShowTempBox lit it because the piece was in
    // reach of the open, empty box. It must be read before it is cleared below. The index test
    // keeps the hold box's own piece from being parked again.
    const bool boxLit = imgTempBoxEnable && imgTempBoxEnable->ActiveSelf();
    block->GlideAfterFailedDrop(boxLit && index < TEMP_BOX_INDEX);
    ShowTempBoxEnable(false);
}

void MiniRound::ShowTempBoxEnable(bool show) {
    SetNodeActive(imgTempBoxEnable, show);
}

// Lights the hold box while a dragged piece is close enough to be parked. It needs the box
// unlocked and empty; otherwise the highlight is cleared, so a stale one cannot turn a later
// missed drop into a parking.
void MiniRound::PreShowTempBox(int index) {
    WoodBlock* block = GetBlock(index);
    WoodBlock* box = GetBlock(TEMP_BOX_INDEX);
    if (!block || !box || !_userData || !_userData->OpenTempBox() || !box->IsEmpty() ||
        !block->blockCamera) {
        ShowTempBoxEnable(false);
        return;
    }
    engine::Node* piece = block->blockTransform ? block->blockTransform : block->GetNode();
    const engine::Vec2 p = block->blockCamera->WorldToScreenPoint(piece->WorldPosition());
    const float s = _screenScale * PIECE_EXTENT;
    const float hx = HalfExtent(block->HeadPos().x, s);
    const float hy = HalfExtent(block->HeadPos().y, s);
    // The test is one-sided on each axis: the piece's right edge must pass the box's left limit,
    // and its low-y edge must be under the box's upper limit. Positions further right or lower
    // count as well.
    ShowTempBoxEnable(p.x + hx > _tempBoxScreenPos.x - static_cast<float>(_tempBoxDistanceW) &&
                      p.y - hy < _tempBoxScreenPos.y + static_cast<float>(_tempBoxDistanceH));
}

bool MiniRound::checkGameOver() {
    if (!blockBoard) return false;
    int present = 0;
    int stuck = 0;
    for (WoodBlock* block : blockList) {
        if (!block || block->IsEmpty()) continue;
        ++present;
        if (!blockBoard->CanPlace(*block)) ++stuck;
    }
    const bool locked = !_userData || !_userData->OpenTempBox();
    if (present == 0) return locked;
    // One piece that still fits keeps the round alive. When all are stuck, a single one is
    // forgiven if the hold box is unlocked, while two or more end the round.
    if (stuck < present) return false;
    return stuck > 1 || locked;
}

// Checks every remaining piece after a drop rather than stopping at the first that fits, because
// each one's grey state has to be refreshed as well.
void MiniRound::OnDropSuc(float /*delay*/) {
    if (!blockBoard) return;
    bool someFits = false;
    bool trayPresent = false;
    int stuck = 0;
    for (WoodBlock* block : blockList) {
        if (!block || block->IsEmpty()) continue;
        if (blockBoard->CanPlace(*block)) {
            block->SetGray(false, true);
            someFits = true;
        } else {
            block->SetGray(true, false);
            ++stuck;
        }
        if (block->Index() < TEMP_BOX_INDEX) trayPresent = true;
    }
    const bool locked = !_userData || !_userData->OpenTempBox();
    const bool over = !someFits && (locked || stuck > 1);
    // An empty tray is refilled before a loss is considered, since the new pieces may fit even
    // when the held one does not.
    if (!trayPresent) {
        CreateNextBlocks(true);
    } else if (over) {
        _isGameOver = true;
        SetSettingsEnabled(false);
        // The banner comes 0.5 seconds after the losing drop and the door starts to close 1.5
        // seconds later, so 2 seconds after the drop.
        Invoke("GameOver", GAME_OVER_DELAY);
    }
    Config().canDecreaseRotateNum = false;
}

// The end of a round: the banner, the best score kept, the door shut; its
// closing starts the next round.
void MiniRound::GameOver() {
    SetNodeActive(goNoSpaceLeft, true);
    if (_userData) {
        _userData->SetClassicBestScore(_score);
        _userData->SaveData();
    }
    Invoke("CloseDoor", CLOSE_DOOR_DELAY);
}

void MiniRound::ReplayGame() {
    // Drops any call still waiting, so that a GameOver or CloseDoor from the old round cannot hit
    // the new one.
    CancelInvoke();
    SetNodeActive(goNoSpaceLeft, false);
    _isGameOver = false;
    _iStepThisRound = 0;
    if (blockBoard) blockBoard->ClearBoard();
    for (WoodBlock* block : blockList) {
        if (!block) continue;
        block->DeleteGrids();
        block->ClearBlock();
    }
    ResetScore();
    // No pieces are dealt here; that waits for ShowTouchBlocks.
    OpenDoor();
}

// Score, best and coins

void MiniRound::ResetScore() {
    _score = 0;
    if (curScoreCommmon) curScoreCommmon->text = std::to_string(_score);
    if (goCrown && _userData) SetNodeActive(goCrown, _userData->ClassicBestScore() < _score);
    UpdateBestScoreUI();
}

void MiniRound::UpdateScore(int points) {
    _score += points;
    if (curScoreCommmon) curScoreCommmon->text = std::to_string(_score);
    // The crown needs a score strictly above an existing best, while UpdateBestScoreUI already
    // counts a tie. With a best of 500, a score of 500 changes the colour and 501 brings the
    // crown. With no best yet, neither happens.
    if (_userData && _userData->ClassicBestScore() > 0 && _score > _userData->ClassicBestScore()) {
        SetNodeActive(goCrown, true);
    }
    UpdateBestScoreUI();
}

void MiniRound::UpdateBestScoreUI() {
    if (!_userData) return;
    _oldBestScore = _userData->ClassicBestScore();
    if (bestScoreText) {
        // This controller stores a new best only in GameOver, so during the round the text follows
        // whichever of the two is higher.
        bestScoreText->text = std::to_string(std::max(_oldBestScore, _score));
        if (_oldBestScore > 0) {
            bestScoreText->color = _score < _oldBestScore ? COLOR_BEST_DEFAULT : COLOR_BEST_REACHED;
        }
    }
    if (_oldBestScore > 0) _isGotBest = _score >= _oldBestScore;
}

void MiniRound::UpdateGoldUI() {
    if (txtGold && _userData) txtGold->text = std::to_string(_userData->Gold());
}

void MiniRound::SetSettingsEnabled(bool enabled) {
    if (btnSettings) btnSettings->SetInteractable(enabled);
}

}  // namespace Tessaroo
