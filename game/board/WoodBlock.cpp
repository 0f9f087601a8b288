/*
 * Runs one piece from creation to drop: CreateNext builds cells from the catalogue, pointer events
 * move the piece from the touch camera's space to the block camera's, and the round is asked to
 * preview and drop it. A failed drop ends in Back or PutIntoTempBox, a successful one in
 * ClearBlock. Positions depend on AdaptPos having run, since it sets the drag depth and both rest
 * positions. Tweens carry much of the state: their completion callbacks clear flags, reparent the
 * piece or rebuild it, so each place that stops a tween has to choose between finishing and
 * dropping it.
 */
#include "game/board/WoodBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Camera.h"
#include "engine/resources/FieldSet.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BlockBoard.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/Globals.h"
#include "game/board/GridPool.h"
#include "game/board/IBlockRound.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodGrid.h"
#include "game/util/AudioIndex.h"
#include "game/util/SoundSink.h"
#include "game/util/WoodUitl.h"

namespace Tessaroo {

namespace {
// Turns a length in the 3D cell frame into the board's 2D frame: a head offset of one
// GRID_DISTANCE_3D becomes one GRID_DISTANCE.
constexpr float FRAME_RATIO = Globals::GRID_DISTANCE / Globals::GRID_DISTANCE_3D;
// Where BoardHeadPoint lands when it cannot see the board: no cell.
constexpr engine::Vec2 OFF_BOARD{1e6f, 1e6f};

engine::Vec3 ToVec3(Float3 f) {
    return {f.x, f.y, f.z};
}

engine::Vec3 Transform(const engine::Node* node, engine::Vec3 local) {
    return node ? node->LocalToWorld().TransformPoint(local) : local;
}

engine::Vec3 InverseTransform(const engine::Node* node, engine::Vec3 world) {
    return node ? node->LocalToWorld().Inverse().TransformPoint(world) : world;
}

// The piece node may outlive its holder; a tween ending after the holder is
// gone must not call into it.
template <class F>
std::function<void()> WhileAlive(const engine::Node* holder, F call) {
    // The token is taken while the holder still exists and tested only when the tween ends, so the
    // captured `this` is not used after the holder is gone.
    return [life = holder->LifeToken(), call = std::move(call)] {
        if (!life.expired()) call();
    };
}
}  // namespace

void WoodBlock::DescribeFields(engine::FieldSet& fields) {
    fields.Field("actionTime", actionTime);
    fields.Field("normalScale", normalScale);
    fields.Field("dragScale", dragScale);
    fields.Field("extraPos", extraPos);
    fields.Wire("blockTransform", blockTransform);
    fields.Wire("touchNode", touchNode);
    fields.Wire("blockNode", blockNode);
    fields.Wire("touchCamera", touchCamera);
    fields.Wire("blockCamera", blockCamera);
    fields.Wire("mainCamera", mainCamera);
    fields.Wire("blockBoard", blockBoard);
    // Data keys starting with '_' are comments, so the key drops it.
    fields.Wire("spriteRenderer", spriteRenderer);
    fields.Wire("emptyMark", emptyMark);
}

void WoodBlock::Awake() {
    _gridsList.reserve(MAX_PIECE_CELLS);
}

// The spin loops without end and has auto-kill off, so it would not finish by itself. Both tweens
// are killed rather than completed, as a completed turn would rebuild a piece that is going away.
void WoodBlock::OnDestroy() {
    if (_seq) _seq->Kill();
    if (_turn) _turn->Kill();
    _seq.reset();
    _turn.reset();
}

engine::Node* WoodBlock::Piece() const {
    return blockTransform ? blockTransform : GetNode();
}

bool WoodBlock::IsRoundOver() const {
    return _round && _round->checkGameOver();
}

void WoodBlock::PlaySound(AudioIndex index) const {
    GetApp().Extension<SoundSink>().PlaySound(index);
}

// Building

void WoodBlock::CreateNext(bool move, int targetType, std::string_view /*woodBlockStr*/) {
    // The saved text only repeats what the type gives; the piece is built the same.
    if (!IsEmpty()) {
        // Callers empty first; cells still held here would be lost to the pool.
        DeleteGrids();
        // Comes after DeleteGrids, which walks the list that this clears.
        EmptyLists();
    }
    // -1 asks the round for a type. Without a round it stays -1, which is outside the catalogue,
    // so Build adds nothing and the holder remains empty.
    if (targetType == -1) targetType = _round ? _round->GetRandomBlock() : -1;
    _blockType = targetType;
    if (move) orignblockType = targetType;
    Build(targetType);

    engine::Node* piece = Piece();
    piece->localScale = normalScale;
    if (move) {
        // Touches are refused while the piece grows from zero to normalScale.
        _isMoving = true;
        piece->localScale = {0, 0, 0};
        GetApp()
            .Tweens()
            .Scale(piece, normalScale, GROW_TIME)
            ->OnComplete(WhileAlive(GetNode(), [this] {
                // Cleared before SetRotatingShow, which refuses to switch rotate mode on for a
                // moving piece.
                _isMoving = false;
                if (GetApp().Extension<WoodConfig>().isShowRotating) SetRotatingShow(true);
            }));
    }
    // Needs the finished build, because the fit test reads the new shape and SetGray skips an
    // empty holder.
    RefreshGray();
    ShowEmptyMark();
}

// Fills the lists, head offset and shape for `type`. A catalogue that fails to load is logged and
// an unknown type is ignored; both leave the lists as they were, so callers empty them first.
// `_blockType` is the caller's job.
void WoodBlock::Build(int type) {
    const ShapeCatalogue* catalogue = nullptr;
    try {
        catalogue = &BlockTypeConfig::Instance(GetApp()).Catalogue();
    } catch (const std::exception& e) {
        GetApp().Extension<engine::Log>().Printf("WoodBlock on %s: %s\n", GetNode()->Path().c_str(),
                                                 e.what());
        return;
    }
    const std::optional<TypeData> data = catalogue->GetTypeData(type);
    const PieceShape* shape = catalogue->Shape(type);
    if (!data || !shape) return;
    _coordsList.clear();
    headPos = {data->headPosX, data->headPosY};
    GridPool* pool = GridPool::Instance(GetApp());
    engine::Node* piece = Piece();
    for (const auto& [x, y] : data->coords) {
        if (_coordsList.size() == _coordsList.capacity()) break;
        _coordsList.push_back({static_cast<int>(x), static_cast<int>(y)});
        // Without a grid the coordinate is still recorded but no cell appears. IsEmpty counts
        // grids, so a piece that got none at all counts as empty.
        WoodGrid* grid = pool ? pool->Get() : nullptr;
        if (!grid) continue;
        engine::Node* node = grid->GetNode();
        node->SetParent(piece);
        // Sibling 0 is the piece's own picture when it has one.
        node->SetSiblingIndex(1);
        // Here x is the row and y the column, counted from the head cell. Rows grow downward while
        // local y grows upward, hence the minus: row 1, column 2 lands two cell widths right of
        // the head and one below it.
        node->localPosition = {headPos.x + Globals::GRID_DISTANCE_3D * y,
                               headPos.y - Globals::GRID_DISTANCE_3D * x, 0};
        node->localScale = {1, 1, 1};
        _gridsList.push_back(grid);
    }
    _shape = *shape;
}

void WoodBlock::EmptyLists() {
    _coordsList.clear();
    _gridsList.clear();
}

// Swaps the cells for those of another type while keeping scale, parent and layer, so it also
// works on a piece that is being dragged. The old grids go back before the lists forget them.
void WoodBlock::Rebuild(int type) {
    DeleteGrids();
    EmptyLists();
    Build(type);
}

void WoodBlock::RefreshGray() {
    if (blockBoard) SetGray(!blockBoard->CanPlace(*this), true);
}

// Forgets the cells without calling OnDie on them; a caller that wants them released must run
// DeleteGrids first, as PutIntoTempBox does. The type and rotate mode are left as they are.
void WoodBlock::ClearBlock() {
    _isGray = false;
    _isMoving = false;
    _touchBegin = false;
    EmptyLists();
    KillTurn();
    engine::Node* piece = Piece();
    // Killed before the resets below, so that a running move or scale cannot overwrite them on its
    // next step.
    GetApp().Tweens().Kill(piece);
    if (touchNode) piece->SetParent(touchNode);
    piece->layer = REST_LAYER;
    // Set after the reparenting, because originalPos is measured in touchNode's space.
    piece->localPosition = originalPos;
    piece->localScale = normalScale;
    ShowEmptyMark();
}

void WoodBlock::ShowEmptyMark() {
    if (emptyMark) emptyMark->SetActive(IsEmpty());
}

void WoodBlock::DeleteGrids() {
    for (WoodGrid* grid : _gridsList) {
        if (grid) grid->OnDie();
    }
}

// Grey state

void WoodBlock::SetGray(bool gray, bool IsNeedCheckRotateTip) {
    // An empty holder keeps its previous `_isGray`; ClearBlock has already reset it for a cleared
    // piece.
    if (IsEmpty()) return;
    _isGray = gray;
    for (WoodGrid* grid : _gridsList) {
        if (grid) grid->SetGray(gray);
    }
    // When the grey state comes from RefreshGray, the current orientation is known not to fit, so
    // a hit from RotatedAllCanPlace means that turning would help. The tip is for tray pieces
    // outside rotate mode.
    if (IsNeedCheckRotateTip && IsTrayPiece() && gray &&
        !GetApp().Extension<WoodConfig>().isShowRotating && blockBoard && _round &&
        blockBoard->RotatedAllCanPlace(_blockType)) {
        _round->ShowRotateTip();
    }
}

// Touch

engine::Vec3 WoodBlock::TargetPoint(engine::Vec2 screen) {
    // The third component is the depth at which the camera places the finger. Without a block
    // camera the screen point itself serves as the world point.
    _mouseScreenPos = {screen.x, screen.y, _dragZ};
    const engine::Vec3 finger =
        blockCamera ? blockCamera->ScreenToWorldPoint(_mouseScreenPos) : _mouseScreenPos;
    engine::Vec3 lift = extraPos;
    // Without a round the limit is 0, so a finger on the screen gets the full lift.
    const float boxY = _round ? _round->GetTempBoxScreenY() : 0.0f;
    if (screen.y < boxY) {
        // Low fingers get less lift, none at the floor, so the piece stays reachable.
        const float fall = boxY > LIFT_FLOOR ? (screen.y - LIFT_FLOOR) / (boxY - LIFT_FLOOR) : 0;
        // With the limit at 500 and the finger at 300, fall is (300 - 100) / (500 - 100) = 0.5 and
        // a lift of 1.4 becomes 0.7. At 500 the factor is 1, so the lift changes without a jump;
        // below the floor it would be negative and is held at 0.
        extraPosAuto = {extraPos.x, std::max(extraPos.y * fall, 0.0f), extraPos.z};
        lift = extraPosAuto;
    }
    _curLift = lift;
    engine::Vec3 target = finger + lift;
    if (GetApp().Extension<WoodConfig>().BLOCK_MOVE_BY_BOTTOM) target.y += headPos.y;
    _mouseWorldPos = target;
    return target;
}

engine::Vec3 WoodBlock::ToParentSpace(engine::Vec3 world) const {
    return InverseTransform(Piece()->Parent(), world);
}

void WoodBlock::SetCellScale(engine::Vec3 scale) {
    for (WoodGrid* grid : _gridsList) {
        if (grid) grid->GetNode()->localScale = scale;
    }
}

void WoodBlock::OnPointerDown(const engine::PointerEvent& event) {
    if (!IsEmpty() && !_isMoving && _isRotating) {
        // Rotate mode: a tap turns, a drag lifts; both are decided later.
        _touchBegin = true;
        return;
    }
    if (IsEmpty() || _isMoving || IsRoundOver()) return;
    if (_round && _round->IsPlayChallengeAni()) return;

    _touchBegin = true;
    engine::Node* piece = Piece();
    // Reparented before Lift, which converts its target into the space of the current parent.
    if (blockNode) piece->SetParent(blockNode);
    WoodUitl::SetLayer(piece, DRAG_LAYER);
    // Called for the points it stores: the next lines put the piece right under the finger, then
    // Lift glides it to the raised target.
    TargetPoint(event.position);
    piece->SetWorldPosition(blockCamera ? blockCamera->ScreenToWorldPoint(_mouseScreenPos)
                                        : _mouseScreenPos);
    Lift();
    SetCellScale(ToVec3(Globals::GridScale));
    if (_round) _round->PauseGuideFinger();
}

void WoodBlock::Lift() {
    engine::Node* piece = Piece();
    // Drops a glide still under way instead of finishing it, so the lift starts from where the
    // piece is now.
    StopTweens(false);
    engine::TweenManager& tweens = GetApp().Tweens();
    tweens.Move(piece, ToParentSpace(_mouseWorldPos), actionTime)->SetEase(engine::Ease::OutQuad);
    tweens.Scale(piece, dragScale, actionTime)->OnComplete(WhileAlive(GetNode(), [this] {
        if (_round) _round->PreShow(_index, true);
    }));
}

void WoodBlock::OnDrag(const engine::PointerEvent& event) {
    if (IsEmpty() || _isMoving || !_touchBegin || IsRoundOver()) return;
    engine::Node* piece = Piece();
    // A turn still running ends now, so its rebuild does not land mid-drag.
    if (_turn && _turn->IsActive()) _turn->Complete();
    // In rotate mode OnPointerDown did not lift the piece, so the first drag step does it here, at
    // once and without a tween.
    if (_isRotating && !_isDraging) {
        if (blockNode) piece->SetParent(blockNode);
        WoodUitl::SetLayer(piece, DRAG_LAYER);
        piece->localScale = dragScale;
    }
    _isDraging = true;
    const engine::Vec3 target = TargetPoint(event.position);
    // Finishes a lift still running so the piece has its full dragScale, then the next line
    // overrides the position the lift ended at.
    StopTweens(true);
    piece->SetWorldPosition(target);
    if (_round) _round->PreShow(_index, false);
    if (spriteRenderer) spriteRenderer->SetActive(false);
    if (IsTrayPiece() && _round) _round->PreShowTempBox(_index);
}

void WoodBlock::OnPointerUp(const engine::PointerEvent& /*event*/) {
    // Rotate mode tells a tap from a drag by whether OnDrag ran since the press: a drag drops the
    // piece, a tap turns it.
    if (!IsEmpty() && !_isMoving && _isRotating) {
        if (!_touchBegin) return;
        _touchBegin = false;
        if (_isDraging) {
            if (_round) _round->DropBlock(_index);
        } else {
            rotatingBlock();
        }
        _isDraging = false;
        return;
    }
    // Reset ahead of the early return, so a refused release cannot leave the piece marked as
    // dragged.
    _isDraging = false;
    if (IsEmpty() || _isMoving || !_touchBegin || IsRoundOver()) return;
    _touchBegin = false;
    if (_round) _round->DropBlock(_index);
}

void WoodBlock::OnApplicationFocus(bool hasFocus) {
    // Losing focus in mid-touch counts as a release. With `_touchBegin` cleared, a pointer-up that
    // still arrives does nothing.
    if (hasFocus || !_touchBegin) return;
    _touchBegin = false;
    // A rotate-mode touch that never moved left the piece at rest: nothing to drop.
    const bool lifted = !_isRotating || _isDraging;
    _isDraging = false;
    if (lifted && _round) _round->DropBlock(_index);
}

void WoodBlock::StopTweens(bool complete) {
    engine::Node* piece = Piece();
    // A running turn is completed whatever `complete` says, and before the piece's tweens are
    // killed. Its callback rebuilds the cells and gives back canRotate; killing it instead would
    // leave the piece tilted and unable to turn again.
    if (_turn && _turn->IsActive()) _turn->Complete();
    GetApp().Tweens().Kill(piece, complete);
}

// Abandons a turn without its rebuild, for a piece that is being cleared. The killed callback will
// not run, so the angle and canRotate are restored here.
void WoodBlock::KillTurn() {
    if (_turn && _turn->IsActive()) {
        _turn->Kill();
        Piece()->localEulerAngles = {};
    }
    _turn.reset();
    canRotate = true;
}

// Failed drops

void WoodBlock::Back() {
    // Undoes the GridScale that OnPointerDown gave the cells.
    SetCellScale({1, 1, 1});
    StopTweens(false);
    engine::Node* piece = Piece();
    engine::TweenManager& tweens = GetApp().Tweens();
    // tmpOriginalPos is the resting place as seen in blockNode's space, where the piece still
    // hangs. On arrival it changes to touchNode and takes originalPos, the same place in that
    // space.
    tweens.Move(piece, tmpOriginalPos, actionTime)->OnComplete(WhileAlive(GetNode(), [this] {
        PlaySound(AudioIndex::DropBack);
        engine::Node* p = Piece();
        if (touchNode) p->SetParent(touchNode);
        p->localPosition = originalPos;
        WoodUitl::SetLayer(p, REST_LAYER);
        if (_isRotating && spriteRenderer) spriteRenderer->SetActive(true);
    }));
    tweens.Scale(piece, normalScale, actionTime);
    if (_round) _round->ResumeGuideFinger();
}

// Glides the piece to the hold box, then empties this holder and builds the same type anew in the
// box. `tmpPos` is the box's resting place in the block camera's space.
void WoodBlock::PutIntoTempBox(engine::Vec3 tmpPos) {
    engine::TweenManager& tweens = GetApp().Tweens();
    for (WoodGrid* grid : _gridsList) {
        if (grid) tweens.Scale(grid->GetNode(), {1, 1, 1}, actionTime);
    }
    StopTweens(false);
    engine::Node* piece = Piece();
    tweens.Move(piece, tmpPos, actionTime)->OnComplete(WhileAlive(GetNode(), [this] {
        PlaySound(AudioIndex::DropDown);
        // Copied first because the box needs the type after this holder is cleared. DeleteGrids
        // must then precede ClearBlock, which drops the list.
        const int type = _blockType;
        DeleteGrids();
        ClearBlock();
        if (!_round) return;
        if (WoodBlock* box = _round->GetBlock(TEMP_BOX_INDEX); box && box != this) {
            // Passing false skips the growing animation, so the piece appears at normalScale where
            // the glide ended.
            box->CreateNext(false, type, "");
        }
        _round->OnDropSuc(TEMP_BOX_DROP_SUC_DELAY);
        if (_round->GuideStep() > 0) _round->FinishGuide();
    }));
    tweens.Scale(piece, normalScale, actionTime);
    if (_round) _round->ResumeGuideFinger();
}

void WoodBlock::GlideAfterFailedDrop(bool tempBoxShown) {
    WoodBlock* box = _round ? _round->GetBlock(TEMP_BOX_INDEX) : nullptr;
    if (tempBoxShown && IsTrayPiece() && box && box != this) {
        PutIntoTempBox(box->GetTmpOriginalPos());
    } else {
        Back();
    }
}

// Rotate mode

void WoodBlock::SetRotatingShow(bool isShow) {
    // Without an indicator this does nothing, so rotate mode cannot be entered.
    if (!spriteRenderer) return;
    // Acts as a toggle: asking for true while rotate mode is already on switches it off.
    if (!isShow || IsEmpty() || _isMoving || _isRotating) {
        _isRotating = false;
        spriteRenderer->SetActive(false);
        if (_seq) _seq->Pause();
        return;
    }
    _isRotating = true;
    // Remembers the orientation on entry, which is what cancelRotate goes back to.
    orignblockType = _blockType;
    spriteRenderer->SetActive(true);
    spriteRenderer->layer = REST_LAYER;
    if (!_seq || !_seq->IsActive()) {
        // Half a circle a pass; each loop carries on from where the last ended.
        _seq = GetApp().Tweens().RotateZ(spriteRenderer, SPIN_ANGLE, SPIN_TIME);
        // A pass of -180 degrees in 2 seconds makes a full circle every 4 seconds. Auto-kill is
        // off so that the same tween can be paused and restarted later.
        _seq->SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetAutoKill(false);
        return;
    }
    if (_seq->IsPlaying()) _seq->Complete();
    _seq->Restart();
}

void WoodBlock::rotatingBlock() {
    if (!canRotate) return;
    // Blocks further taps until this turn ends, so one tap gives one quarter turn.
    canRotate = false;
    GetApp().Extension<WoodConfig>().canDecreaseRotateNum = true;
    engine::Node* piece = Piece();
    _turn = GetApp().Tweens().Rotate(piece, {0, 0, ROTATE_ANGLE}, ROTATE_TIME);
    _turn->OnComplete(WhileAlive(GetNode(), [this] {
        // The tilted picture is replaced by an upright piece of the turned type in the same
        // callback; keeping the angle would show the turn twice.
        Piece()->localEulerAngles = {};
        _turn.reset();
        rotateBlockFinish();
        canRotate = true;
    }));
}

void WoodBlock::rotateBlockFinish() {
    PlaySound(AudioIndex::DropDown);
    const int turned = WoodUitl::GetRotateBlockType(_blockType);
    // A symmetric type turns into itself and keeps its cells.
    if (turned != _blockType) {
        _blockType = turned;
        Rebuild(turned);
    }
    if (_round) _round->CheckShowTempBoxTip();
    RefreshGray();
}

// Puts back the type remembered at dealing or on entering rotate mode; -1 means none was
// remembered. Greyness is worked out again because the restored orientation may fit where the
// turned one did not.
void WoodBlock::cancelRotate() {
    if (orignblockType == -1 || IsEmpty() || orignblockType == _blockType) return;
    _blockType = orignblockType;
    Rebuild(orignblockType);
    RefreshGray();
}

// Placement

void WoodBlock::AdaptPos(float areaScale) {
    engine::Node* piece = Piece();
    // The scene values are saved once, before they are overwritten. With a scene lift of 1.4 and a
    // scale of 0.5, each run gives 0.7 instead of halving the last result.
    if (!_adapted) {
        _adapted = true;
        _sceneExtraPos = extraPos;
        _sceneRestPos = piece->localPosition;
    }
    // The holder marks the slot; a holder that is itself the piece rests where the scene put it.
    originalPos = piece == GetNode() ? _sceneRestPos
                                     : InverseTransform(touchNode, GetNode()->WorldPosition());
    const engine::Vec3 restWorld = Transform(touchNode, originalPos);
    if (spriteRenderer) {
        spriteRenderer->SetWorldPosition(
            {restWorld.x, restWorld.y, restWorld.z + INDICATOR_DEPTH_OFFSET});
    }
    const engine::Node* board3D =
        blockBoard ? (blockBoard->blockNode ? blockBoard->blockNode : blockBoard->GetNode())
                   : nullptr;
    if (blockCamera && board3D) {
        const float boardDepth = blockCamera->ViewDepth(board3D->WorldPosition());
        // A smaller depth is nearer the camera, so a dragged piece passes in front of the board.
        _dragZ = boardDepth - DRAG_DEPTH_OFFSET;
        if (touchCamera) {
            // Finds the point in the block camera's world that covers the same screen pixel as the
            // resting place does in the touch camera, so a returning piece seems to land in its
            // slot.
            const engine::Vec2 screen = touchCamera->WorldToScreenPoint(restWorld);
            const engine::Vec3 world =
                blockCamera->ScreenToWorldPoint(engine::Vec3{screen.x, screen.y, boardDepth});
            tmpOriginalPos = InverseTransform(blockNode, world);
        } else {
            tmpOriginalPos = originalPos;
        }
    } else {
        tmpOriginalPos = originalPos;
    }
    extraPos = _sceneExtraPos * areaScale;
}

void WoodBlock::UpdateWoodBlock(float areaScale) {
    if (!_adapted) AdaptPos(areaScale);
    engine::Node* piece = Piece();
    const engine::Vec3 rest = piece == GetNode()
                                  ? _sceneRestPos
                                  : InverseTransform(touchNode, GetNode()->WorldPosition());
    // The raise is added to the rest position worked out above, not to the previous originalPos,
    // so repeated calls do not push the piece higher.
    originalPos = {rest.x, rest.y + UPDATE_RAISE * areaScale, rest.z};
    piece->localPosition = originalPos;
}

engine::Vec2 WoodBlock::BoardHeadPoint() const {
    if (!blockCamera || !mainCamera || !blockBoard) return OFF_BOARD;
    const engine::Node* board = blockBoard->GetNode();
    const engine::Vec2 screen = blockCamera->WorldToScreenPoint(_mouseWorldPos);
    // The depth of the board in the main camera puts the unprojected point on the board's plane,
    // where its local x and y can be compared with cells.
    const float depth = mainCamera->ViewDepth(board->WorldPosition());
    const engine::Vec3 world =
        mainCamera->ScreenToWorldPoint(engine::Vec3{screen.x, screen.y, depth});
    const engine::Vec3 local = InverseTransform(board, world);
    return {local.x + extraPos.x + headPos.x * FRAME_RATIO,
            local.y + extraPos.y + headPos.y * FRAME_RATIO};
}

}  // namespace Tessaroo
