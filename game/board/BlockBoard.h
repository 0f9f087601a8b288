#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/board/BoardHooks.h"
#include "game/board/BoardMask.h"
#include "game/board/Coord.h"
#include "game/board/Globals.h"
#include "game/board/PieceShape.h"
#include "game/board/ShapeCatalogue.h"
#include "game/util/AudioIndex.h"
#include "game/util/FixedList.h"

namespace engine {
class Node;
}

namespace Tessaroo {

class BoardPiece;
class DropHint;
class WoodGrid;

// The 8 x 8 board on the engine: the cell objects lying on it, the drop and
// its staggered clear, the revival clear, the ice of a challenge board, the
// slide with the door, and the drop preview with its hint markers. Every
// rule (occupancy, fit, lines, points, clear order, prediction, the unique
// fit) is the BoardMask's; this class keeps the mask and `gridList` in step
// and adds the objects and the timing.
//
// Two frames: the board's own node is the 2D board frame (preview cells and
// markers are its children, GRID_SIZE units a cell); `blockNode` is the 3D
// cell frame the wooden cells lie in (GRID_SIZE_3D units a cell).
class BlockBoard : public engine::Behaviour {
public:
    using GridArray = std::array<std::array<WoodGrid*, Globals::COL>, Globals::ROW>;
    using LineList = FixedList<int, Globals::ROW>;

    static constexpr int HINT_COUNT = MAX_PIECE_CELLS;
    static constexpr const char* DEFAULT_HINT_TEMPLATE = "Prefabs/DropHint";
    static constexpr double ICE_APPEAR_DELAY = 1.8;
    static constexpr double REVIVE_CLEAR_DELAY = 0.5;
    static constexpr double GUIDE_SCORE_DELAY = 1.0;
    static constexpr float DROP_SUC_DELAY = 1.0f;
    static constexpr float DROP_SUC_DELAY_CLEARED = 1.55f;
    static constexpr float CLOSE_DEPTH_OFFSET = 3.0f;
    static constexpr float CLOSE_TIME = 0.9f;
    static constexpr float OPEN_TIME = 0.8f;

    // Scene settings.
    std::vector<engine::Node*> preGrids;  // at least MAX_PIECE_CELLS
    engine::Node* blockNode = nullptr;    // the board's own node when not wired
    std::string hintObj = DEFAULT_HINT_TEMPLATE;
    float localZ = 0.0f;
    float closeLocalZ = CLOSE_DEPTH_OFFSET;

    BoardHooks hooks;

    // Fit.
    bool CanPlaceByCoords(Coord coords) const { return _board.CanPlaceByCoords(coords); }
    bool CanPlace(const BoardPiece& block) const;
    // By catalogue type; a type the catalogue lacks never fits.
    bool CanPlace(int _blockType) const;
    bool RotatedCanPlace(int blockType) const;
    bool RotatedAllCanPlace(int blockType) const;
    static CoordList GetRorateRelativeCoordsList(std::span<const Coord> coordsList, int row,
                                                 int col);

    // Drop and clear.
    // Drops the piece where the preview shows it, or reports a failed drop.
    void DropBlock(BoardPiece& block);
    bool CanDrop() const;
    // Clears the lines completed by the cells just stored; returns how many.
    int ClearLine(std::span<const Coord> coordsList);
    static int GetClearIndex(int row, int col, std::span<const Coord> coordsList);
    // The revival clear of `_clearLines` middle rows: raised at once, gone 0.5 s later.
    void ClearByRow(int _clearLines);
    void ClearBoard();
    // Ice of a challenge board: occupied at once, shown 1.8 s later.
    void ReloadPreGrids();
    // The saved round's board text, also handed to `hooks.setLastBoardInfo`.
    std::string SaveGameInfo();
    // Fills the free cells the board text marks "1" with cells from the pool;
    // cells already on the board stay. An empty text does nothing.
    void ReloadLastGrids(std::string_view boardText);
    // Lays a cell on a free board cell (restoring a saved board); false when
    // the cell is off the board or taken.
    bool PutGrid(Coord coords, WoodGrid* grid);

    // Slide. AdaptPos takes the 3D board position the cameras give (the
    // round works it out) and the vertical scale of the round's centre node.
    void AdaptPos(engine::Vec3 boardPosition, float verticalScale);
    void OpenBoard();
    void CloseBoard();

    // Preview. `headPoint` is the head cell's point in the 2D board frame:
    // the dragged piece's target point carried through the cameras into the
    // board's space, plus its lift and its head offset, as the piece
    // handling computes it.
    void PreShow(const BoardPiece& block, bool showHint, engine::Vec2 headPoint);
    void FinishPreShow();
    void PreShowClearLine();
    void FinishPreShowClearLine();
    // Markers on the only place the piece fits; nothing changes otherwise.
    void ShowHint(const BoardPiece& block);
    // Markers on the given cells (the tutorial's).
    void ShowHint(std::span<const Coord> targetList);
    void HideHint();

    static engine::Vec3 GetPosByCoords(Coord coords);
    static engine::Vec3 GetPosByCoords3D(Coord coords);
    // The name of the cell node at a place, "Cell_ROW_COL" (row 0 at the top), so
    // scripts can find what lies where on the board.
    static std::string CellName(Coord coords);
    static constexpr const char* LOOSE_CELL_NAME = "WoodGrid";

    const GridArray& GetGridList() const { return gridList; }
    WoodGrid* GetGrid(Coord coords) const;
    const BoardMask& Mask() const { return _board; }
    const CoordList& CurCoordsList() const { return curCoordsList; }
    const LineList& ClearRowList() const { return clearRowList; }
    const LineList& ClearColList() const { return clearColList; }
    const std::vector<DropHint*>& HintList() const { return hintList; }

    void DescribeFields(engine::FieldSet& fields) override;

protected:
    void Awake() override;

private:
    const ShapeCatalogue& Catalogue() const;
    engine::Node* CellParent() const;
    void Attach(Coord coords, WoodGrid* grid);
    // A cell that leaves its place (cleared, the board emptied) gives up the place's name.
    static void Detach(WoodGrid*& slot);
    // The mask's ice taken from the cells, which own it (their ice shows late
    // and breaks late).
    void SyncIce();
    void FinishClearByRow(int clearLines);
    bool NeedShowGuide() const;
    void PlaySound(AudioIndex index) const;

    BoardMask _board;
    ShapeCatalogue _noCatalogue;  // answers while the shape file cannot be read
    GridArray gridList{};
    CoordList curCoordsList;
    LineList clearRowList;
    LineList clearColList;
    std::vector<DropHint*> hintList;
};

}  // namespace Tessaroo
