#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardPiece.h"
#include "game/board/PieceShape.h"
#include "game/dealing/IDealSlot.h"
#include "game/util/AudioIndex.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace Tessaroo {

class BlockBoard;
class IBlockRound;
class WoodGrid;

// One piece holder: a tray slot (0 to 2) or the hold box (3). It builds its
// cells from the catalogue, greys itself when it fits nowhere, lifts and
// follows the finger, asks its round to preview and drop it, glides back or
// into the hold box after a failed drop, and turns in rotate mode.
//
// Scene layout it expects: the behaviour sits on the holder node, which is
// the touch target in the tray (seen by `touchCamera`). `blockTransform` is
// the visual piece with the cells; at rest it is a child of `touchNode` (in
// the touch camera's space), while dragged a child of `blockNode` (in the
// block camera's space, in front of the 3D board). `mainCamera` sees the
// board's own node (the 2D board frame) and is used for the preview point.
class WoodBlock : public engine::Behaviour, public BoardPiece, public IDealSlot {
public:
    static constexpr int REST_LAYER = 9;
    static constexpr int DRAG_LAYER = 10;
    static constexpr float GROW_TIME = 0.3f;
    static constexpr float ROTATE_TIME = 0.2f;
    static constexpr float ROTATE_ANGLE = -90.0f;
    static constexpr float SPIN_ANGLE = -180.0f;
    static constexpr float SPIN_TIME = 2.0f;
    // The lift fades out towards this height above the bottom edge, pixels.
    static constexpr float LIFT_FLOOR = 100.0f;
    // The finger's world point sits this much nearer the block camera than the board.
    static constexpr float DRAG_DEPTH_OFFSET = 1.2f;
    static constexpr float INDICATOR_DEPTH_OFFSET = 0.5f;
    static constexpr float UPDATE_RAISE = 1.7f;
    static constexpr float TEMP_BOX_DROP_SUC_DELAY = 1.0f;
    static constexpr int TEMP_BOX_INDEX = 3;

    // Tuning (scene values override).
    float actionTime = 0.125f;
    engine::Vec3 normalScale{0.35f, 0.35f, 0.35f};
    engine::Vec3 dragScale{1, 1, 1};
    engine::Vec3 extraPos{0, 1.4f, 0};

    // Scene wiring.
    engine::Node* blockTransform = nullptr;  // the piece itself when not wired
    engine::Node* touchNode = nullptr;
    engine::Node* blockNode = nullptr;
    engine::Camera* touchCamera = nullptr;
    engine::Camera* blockCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    BlockBoard* blockBoard = nullptr;
    engine::Node* spriteRenderer = nullptr;  // the rotate indicator
    // Shown exactly while the holder is empty (the hold box's label), if wired.
    engine::Node* emptyMark = nullptr;

    // The round it asks; not owned. Set by the round controller (or a test).
    void SetRound(IBlockRound* round) { _round = round; }
    IBlockRound* Round() const { return _round; }

    // BoardPiece.
    int Index() const override { return _index; }
    const PieceShape& GetShape() const override { return _shape; }
    std::span<WoodGrid* const> GetGridsList() const override { return _gridsList; }
    void AfterDrop() override { ClearBlock(); }

    // IDealSlot.
    void SetIndex(int index) override { _index = index; }
    void ClearBlock() override;
    void DeleteGrids() override;
    void CreateNext(bool move, int targetType, std::string_view woodBlockStr) override;
    void SetGray(bool gray, bool IsNeedCheckRotateTip) override;

    int BlockType() const { return _blockType; }
    void SetBlockType(int blockType) { _blockType = blockType; }
    int OrignBlockType() const { return orignblockType; }
    bool IsEmpty() const { return _gridsList.empty(); }
    bool IsGray() const { return _isGray; }
    bool IsMoving() const { return _isMoving; }
    bool IsTouching() const { return _touchBegin; }
    bool IsDraging() const { return _isDraging; }
    bool CanRotate() const { return canRotate; }
    const CoordList& GetCoordsList() const { return _coordsList; }
    engine::Vec2 HeadPos() const { return headPos; }

    // Rotate mode.
    void SetRotatingShow(bool isShow);
    bool getRotatingShow() const { return _isRotating; }
    void rotatingBlock();
    void rotateBlockFinish();
    void cancelRotate();

    // Failed drops.
    void Back();
    void PutIntoTempBox(engine::Vec3 tmpPos);
    // The round's choice after a failed drop: a tray piece released over the
    // lit hold box goes into it, everything else (the hold box's own piece
    // included) glides back.
    void GlideAfterFailedDrop(bool tempBoxShown);
    engine::Vec3 GetTmpOriginalPos() const { return tmpOriginalPos; }
    engine::Vec3 GetOriginalPos() const { return originalPos; }

    // Placement. `areaScale` is the vertical scale of the round's piece area
    // node. The lift is scaled from the scene's value, so running this at
    // every door opening does not shrink it further.
    void AdaptPos(float areaScale = 1.0f);
    void UpdateWoodBlock(float areaScale = 1.0f);
    engine::Vec3 GetExtraPos() const { return extraPos; }
    float DragZ() const { return _dragZ; }

    // The dragged piece's target point in the block camera's world.
    engine::Vec3 CurWorldPos() const { return _mouseWorldPos; }
    // The lift the last drag step put between the finger and the piece, in the
    // block camera's world: `extraPos`, or the reduced lift of a low finger.
    engine::Vec3 CurLift() const { return _curLift; }
    // The head cell's point in the board's 2D frame for BlockBoard::PreShow:
    // the target point through the block camera to the screen, back through
    // the main camera at the board's depth, into the board's space, plus the
    // lift and the head offset. Far off the board when a camera is missing.
    engine::Vec2 BoardHeadPoint() const;

    bool WantsPointer() const override { return true; }
    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    engine::Node* Piece() const;
    bool IsTrayPiece() const { return _index >= 0 && _index < TEMP_BOX_INDEX; }
    bool IsRoundOver() const;
    // Cells from the catalogue, without touching scale or state.
    void Build(int type);
    void EmptyLists();
    void Rebuild(int type);
    void RefreshGray();
    void ShowEmptyMark();
    // Target point for a finger at `screen`; remembers both points.
    engine::Vec3 TargetPoint(engine::Vec2 screen);
    engine::Vec3 ToParentSpace(engine::Vec3 world) const;
    void StopTweens(bool complete);
    void KillTurn();
    void SetCellScale(engine::Vec3 scale);
    void Lift();
    void PlaySound(AudioIndex index) const;

    IBlockRound* _round = nullptr;
    int _index = 0;
    int _blockType = -1;
    int orignblockType = -1;
    engine::Vec2 headPos;
    CoordList _coordsList;
    PieceShape _shape;
    std::vector<WoodGrid*> _gridsList;
    engine::Vec3 extraPosAuto;
    engine::Vec3 originalPos;
    engine::Vec3 tmpOriginalPos;
    engine::Vec3 _sceneExtraPos;
    engine::Vec3 _sceneRestPos;
    bool _adapted = false;
    float _dragZ = 0;
    engine::Vec3 _mouseScreenPos;
    engine::Vec3 _mouseWorldPos;
    engine::Vec3 _curLift;
    bool _isGray = false;
    bool _isMoving = false;
    bool _touchBegin = false;
    bool _isDraging = false;
    bool _isRotating = false;
    bool canRotate = true;
    engine::TweenPtr _seq;
    engine::TweenPtr _turn;
};

}  // namespace Tessaroo
