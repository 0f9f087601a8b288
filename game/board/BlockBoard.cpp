/*
 * Runs the playing field by keeping two records of it in step: the bit masks in _board, which
 * decide fits and line clears, and gridList, which points at the cell objects on show. While a
 * piece is dragged, PreShow turns its position into target cells, stores them in curCoordsList and
 * lights the preGrids markers. DropBlock does not work out the position again but places the piece
 * on what the last PreShow left, then lets ClearLine remove full lines and report score. Results
 * leave through optional hooks, so a hook that is not set is skipped. In a Coord, x is the row and
 * y the column.
 */
#include "game/board/BlockBoard.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/FieldSet.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "game/board/BlockTypeConfig.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardPiece.h"
#include "game/board/BoardText.h"
#include "game/board/DropHint.h"
#include "game/board/GridPool.h"
#include "game/board/IceLayout.h"
#include "game/board/ShapeCatalogue.h"
#include "game/board/TypeFit.h"
#include "game/board/WoodConfig.h"
#include "game/board/WoodGrid.h"
#include "game/util/SoundSink.h"

namespace Tessaroo {

namespace {

engine::Vec3 ToVec3(Float3 value) {
    return {value.x, value.y, value.z};
}

std::span<const Coord> AsSpan(const CoordList& list) {
    return {list.data(), list.size()};
}

}  // namespace

void BlockBoard::DescribeFields(engine::FieldSet& fields) {
    fields.Wire("preGrids", preGrids);
    fields.Wire("blockNode", blockNode);
    fields.Field("hintObj", hintObj);
    fields.Field("localZ", localZ);
    fields.Field("closeLocalZ", closeLocalZ);
}

// Creates the hint markers once, to be moved and hidden later instead of built for each drag. The
// first failure ends the loop, so hintList may be shorter than HINT_COUNT, but it holds no null
// entries; ShowHint and HideHint rely on that.
void BlockBoard::Awake() {
    engine::App& app = GetApp();
    // The start-up steps normally read the catalogue; a board on its own (a
    // test, a tool) reads it here, and a broken file only costs the fit
    // searches by type.
    try {
        BlockTypeConfig::Instance(app).ParseType();
    } catch (const std::exception& e) {
        GetApp().Extension<engine::Log>().Printf("BlockBoard on %s: %s\n",
                                                 GetNode()->Path().c_str(), e.what());
    }
    hintList.clear();
    for (int i = 0; i < HINT_COUNT; ++i) {
        engine::Node* node = nullptr;
        try {
            node = engine::Instantiate(app, hintObj, GetNode());
        } catch (const std::exception& e) {
            GetApp().Extension<engine::Log>().Printf("BlockBoard on %s: hint marker: %s\n",
                                                     GetNode()->Path().c_str(), e.what());
            break;
        }
        DropHint* hint = node->GetComponent<DropHint>();
        if (!hint) {
            GetApp().Extension<engine::Log>().Printf(
                "BlockBoard on %s: hint marker %s has no DropHint\n", GetNode()->Path().c_str(),
                hintObj.c_str());
            // The marker was already created under this board, so it has to be removed when it
            // cannot be used.
            node->Destroy();
            break;
        }
        node->SetName("DropHint_" + std::to_string(i));
        node->localScale = {1, 1, 1};
        hint->HideSelf();
        hintList.push_back(hint);
    }
}

// The fallback is a member because a reference is returned; it is what the searches by type see
// when ParseType has failed.
const ShapeCatalogue& BlockBoard::Catalogue() const {
    BlockTypeConfig& config = BlockTypeConfig::Instance(GetApp());
    return config.IsParsed() ? config.Catalogue() : _noCatalogue;
}

engine::Node* BlockBoard::CellParent() const {
    return blockNode ? blockNode : GetNode();
}

bool BlockBoard::NeedShowGuide() const {
    return hooks.needShowGuide && hooks.needShowGuide();
}

void BlockBoard::PlaySound(AudioIndex index) const {
    GetApp().Extension<SoundSink>().PlaySound(index);
}

// Null means either an empty cell or a coordinate off the board. The range test must come first,
// as a negative index would wrap to a huge one in the cast.
WoodGrid* BlockBoard::GetGrid(Coord coords) const {
    if (!coords.OnBoard()) return nullptr;
    return gridList[static_cast<std::size_t>(coords.x)][static_cast<std::size_t>(coords.y)];
}

// Fit.

bool BlockBoard::CanPlace(const BoardPiece& block) const {
    return _board.CanPlace(block.GetShape());
}

bool BlockBoard::CanPlace(int _blockType) const {
    return TypeFit::CanPlace(_board, Catalogue(), _blockType);
}

bool BlockBoard::RotatedCanPlace(int blockType) const {
    return TypeFit::CanPlace(_board, Catalogue(), blockType);
}

bool BlockBoard::RotatedAllCanPlace(int blockType) const {
    return TypeFit::RotatedAllCanPlace(_board, Catalogue(), blockType);
}

// Adds the origin to each offset: row 3, col 2 with offset (1, 0) gives (4, 2). The results are
// not checked against the board, and offsets beyond the list's fixed capacity are dropped.
CoordList BlockBoard::GetRorateRelativeCoordsList(std::span<const Coord> coordsList, int row,
                                                  int col) {
    CoordList result;
    for (const Coord& c : coordsList) {
        if (result.size() == result.capacity()) break;
        result.push_back({row + c.x, col + c.y});
    }
    return result;
}

int BlockBoard::GetClearIndex(int row, int col, std::span<const Coord> coordsList) {
    return BoardMask::GetClearIndex(row, col, coordsList);
}

engine::Vec3 BlockBoard::GetPosByCoords(Coord coords) {
    return ToVec3(BoardGeometry::GetPosByCoords(coords));
}

engine::Vec3 BlockBoard::GetPosByCoords3D(Coord coords) {
    return ToVec3(BoardGeometry::GetPosByCoords3D(coords));
}

// Cells on the board.

std::string BlockBoard::CellName(Coord coords) {
    return "Cell_" + std::to_string(coords.x) + "_" + std::to_string(coords.y);
}

// Puts one object on one cell, updating the node, gridList and _board together. It checks neither
// the range nor whether the slot is taken, and would overwrite the pointer of an object already
// there, so callers must pass a free cell on the board.
void BlockBoard::Attach(Coord coords, WoodGrid* grid) {
    engine::Node* node = grid->GetNode();
    node->SetParent(CellParent());
    node->SetName(CellName(coords));
    gridList[static_cast<std::size_t>(coords.x)][static_cast<std::size_t>(coords.y)] = grid;
    const Coord placed[] = {coords};
    _board.Place(placed);
    // The bottom row's shade would fall outside the board frame.
    if (coords.x == Globals::ROW - 1) grid->SetBottomShadeActive(false);
    // Local values are relative to the parent, so they are set after SetParent.
    node->localPosition = GetPosByCoords3D(coords);
    node->localScale = {1, 1, 1};
}

// Only empties the slot and renames the node. The object is not destroyed and the bit in _board
// stays set, so the caller deals with both; it must also copy the pointer first if it still needs
// the object.
void BlockBoard::Detach(WoodGrid*& slot) {
    if (slot && slot->GetNode()) slot->GetNode()->SetName(LOOSE_CELL_NAME);
    slot = nullptr;
}

// On false nothing has changed, and the object stays with the caller.
bool BlockBoard::PutGrid(Coord coords, WoodGrid* grid) {
    if (!grid || !_board.CanPlaceByCoords(coords)) return false;
    Attach(coords, grid);
    return true;
}

// Ice is set on the cell objects without _board being told, so ClearLine calls this before
// applying its rules. Each cell's index is its bit: ice 2 or more on cell 10 sets bit 10 of full,
// ice 1 sets it in half. Occupancy is carried over unchanged.
void BlockBoard::SyncIce() {
    std::uint64_t full = 0;
    std::uint64_t half = 0;
    for (int i = 0; i < Globals::ROW * Globals::COL; ++i) {
        const WoodGrid* grid = GetGrid(Coord::FromIndex(i));
        if (!grid) continue;
        const int ice = grid->GetIceState();
        if (ice >= 2) {
            full |= 1ULL << i;
        } else if (ice == 1) {
            half |= 1ULL << i;
        }
    }
    _board = BoardMask::FromMasks(_board.Occupied(), full, half);
}

// Drop and clear.

bool BlockBoard::CanDrop() const {
    return std::any_of(preGrids.begin(), preGrids.end(),
                       [](const engine::Node* node) { return node && node->ActiveSelf(); });
}

// Needs a PreShow for the same piece beforehand, since the target cells come from curCoordsList.
// Object i of the piece goes to coordinate i of that list, so both must be in the same order.
void BlockBoard::DropBlock(BoardPiece& block) {
    const bool dropped = CanDrop();
    if (!dropped) {
        if (hooks.onDropFailed) hooks.onDropFailed(block.Index());
    } else {
        const std::size_t n = curCoordsList.size();
        if (n > 0) {
            PlaySound(AudioIndex::DropDown);
            const std::span<WoodGrid* const> grids = block.GetGridsList();
            for (std::size_t i = 0; i < n && i < grids.size(); ++i) {
                WoodGrid* grid = grids[i];
                if (!grid) continue;
                Attach(curCoordsList[i], grid);
                grid->PlayPutDown();
            }
            // Takes down the line preview before real clearing starts, including on the cells just
            // attached.
            FinishPreShowClearLine();
            // ClearLine reads a span and calls hooks, so it gets a copy that FinishPreShow cannot
            // empty.
            const CoordList placed = curCoordsList;
            const int lines = ClearLine(placed);
            block.AfterDrop();
            if (lines <= 0) {
                if (hooks.onDropSuc) hooks.onDropSuc(DROP_SUC_DELAY);
                if (hooks.setHits) hooks.setHits(0);
                if (hooks.setTaskProgress) hooks.setTaskProgress(BoardTaskType::COMBO, 0);
            } else {
                if (hooks.onDropSuc) hooks.onDropSuc(DROP_SUC_DELAY_CLEARED);
                // The combo count grows by one per clearing drop, however many lines went: from 2
                // it becomes 3 for one line or for four. A drop that clears nothing sets it back
                // to 0.
                if (hooks.setHits) hooks.setHits((hooks.getHits ? hooks.getHits() : 0) + 1);
                if (hooks.addTaskProgress) hooks.addTaskProgress(BoardTaskType::COMBO, 1);
            }
        }
        if (hooks.addStepThisRound) hooks.addStepThisRound();
    }
    // Runs after a miss as well. It switches the markers off, so another drop fails until PreShow
    // finds a place again.
    FinishPreShow();
    // The tutorial keeps showing where the piece belongs after a miss.
    if (dropped || !NeedShowGuide()) HideHint();
}

// _board decides which cells are hit and what they score; the objects then follow its answer.
// Returns the number of lines cleared.
int BlockBoard::ClearLine(std::span<const Coord> coordsList) {
    SyncIce();
    const ClearResult result = _board.ClearLine(coordsList);
    for (const ClearedCell& cleared : result.cells) {
        WoodGrid*& slot = gridList[static_cast<std::size_t>(cleared.coord.x)]
                                  [static_cast<std::size_t>(cleared.coord.y)];
        WoodGrid* grid = slot;
        if (!grid) continue;
        grid->Die(cleared.clearIndex);
        // A cell that still has ice after Die keeps its slot and name, so it stays on the board.
        if (grid->GetIceState() < 1) Detach(slot);
    }
    const int lines = result.lines;
    if (lines > 0) {
        PlaySound(AudioIndex::ClearLine);
        if (hooks.showScoreEffect) {
            // A negative effectCell becomes a huge index in this cast, so the sign is tested
            // before use. Markers keep their position when hidden; without a usable one the effect
            // appears at the board's own position.
            const auto at = static_cast<std::size_t>(result.effectCell);
            engine::Vec3 pos = GetNode()->WorldPosition();
            if (result.effectCell >= 0 && at < preGrids.size() && preGrids[at]) {
                pos = preGrids[at]->WorldPosition();
            }
            hooks.showScoreEffect(lines, result.points, pos);
        }
        // The thresholds add up: three lines count for LINES3 and LINES2, but not for LINES4.
        if (hooks.addTaskProgress) {
            if (lines >= 4) hooks.addTaskProgress(BoardTaskType::LINES4, 1);
            if (lines >= 3) hooks.addTaskProgress(BoardTaskType::LINES3, 1);
            if (lines >= 2) hooks.addTaskProgress(BoardTaskType::LINES2, 1);
        }
    }
    // Copied out because the delayed call runs after result is gone. The score hook is called even
    // when no line was cleared.
    const int points = result.points;
    if (NeedShowGuide()) {
        // The tutorial's score waits for its own effects.
        Invoke("UpdateScore", GUIDE_SCORE_DELAY, [this, points] {
            if (hooks.updateScore) hooks.updateScore(points);
        });
    } else if (hooks.updateScore) {
        hooks.updateScore(points);
    }
    return lines;
}

// Clears in two stages: the affected cells play their warning effect now, and FinishClearByRow
// removes them after REVIVE_CLEAR_DELAY. Only the line count is passed on, so the cells are worked
// out again at that time. ClearBoard cancels the second stage by its name, which must match here
// and there.
void BlockBoard::ClearByRow(int _clearLines) {
    for (const Coord& cell : _board.ClearByRowCells(_clearLines)) {
        if (WoodGrid* grid = GetGrid(cell)) grid->PlayClearPreByRevive();
    }
    Invoke("ClearByRow", REVIVE_CLEAR_DELAY,
           [this, _clearLines] { FinishClearByRow(_clearLines); });
}

void BlockBoard::FinishClearByRow(int clearLines) {
    for (const Coord& cell : _board.ClearByRow(clearLines)) {
        WoodGrid*& slot =
            gridList[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
        WoodGrid* grid = slot;
        Detach(slot);
        if (!grid) continue;
        // ClearLine lets iced cells survive Die, but here the slot is already empty, so the ice is
        // removed first to let the cell go in one step.
        if (grid->GetIceState() > 0) grid->SetIceState(0);
        grid->Die(1);
    }
    PlaySound(AudioIndex::ClearLine);
}

// Empties slots and masks together, whatever ice the cells have, and also ends any preview or
// hint. Only the default game type touches the saved board text; other types leave it as it was.
void BlockBoard::ClearBoard() {
    // A revival clear still pending would hit the next round's board.
    CancelInvoke("ClearByRow");
    for (auto& row : gridList) {
        for (WoodGrid*& slot : row) {
            WoodGrid* grid = slot;
            Detach(slot);
            if (grid) grid->OnDie();
        }
    }
    _board.ClearBoard();
    if (GetApp().Extension<WoodConfig>().mGameType == WoodConfig::GameType::Default &&
        hooks.setLastBoardInfo) {
        hooks.setLastBoardInfo("");
    }
    FinishPreShow();
    HideHint();
}

// Only occupancy is written, so ice is not part of the saved text.
std::string BlockBoard::SaveGameInfo() {
    std::string text = BoardText::Write(_board.Occupied());
    if (hooks.setLastBoardInfo) hooks.setLastBoardInfo(text);
    return text;
}

void BlockBoard::ReloadLastGrids(std::string_view boardText) {
    if (boardText.empty()) return;
    GridPool* pool = GridPool::Instance(GetApp());
    if (!pool) {
        GetApp().Extension<engine::Log>().Printf(
            "BlockBoard on %s: no cell pool, the saved board stays empty\n",
            GetNode()->Path().c_str());
        return;
    }
    const std::uint64_t saved = BoardText::Read(boardText);
    for (int k = 0; k < BoardText::CELL_COUNT; ++k) {
        const Coord cell = Coord::FromIndex(k);
        // Bit k stands for cell index k: a saved value of 5 fills cells 0 and 2. Cells that
        // already hold an object are skipped, so repeating the call does not stack a second one.
        if (!((saved >> k) & 1u) || GetGrid(cell)) continue;
        WoodGrid* grid = pool->Get();
        // When the pool gives nothing more, the remaining cells stay empty in both _board and
        // gridList, because Attach is what sets them.
        if (!grid) break;
        Attach(cell, grid);
    }
}

void BlockBoard::ReloadPreGrids() {
    engine::App& app = GetApp();
    const WoodConfig& config = app.Extension<WoodConfig>();
    const IceLayout layout =
        IceLayout::Make(app.GetRandom(), config.CHALLENGE_ICE_ALL, config.CHALLENGE_ICE_HALF);
    GridPool* pool = GridPool::Instance(app);
    if (!pool) {
        GetApp().Extension<engine::Log>().Printf(
            "BlockBoard on %s: no cell pool, the board gets no ice\n", GetNode()->Path().c_str());
        return;
    }
    // The core says which cells take ice; a copy, so that only cells that got
    // an object become occupied.
    BoardMask seeded = _board;
    for (const Coord& cell : seeded.SeedIce(layout)) {
        WoodGrid* grid = pool->Get();
        if (!grid) break;
        Attach(cell, grid);
        // The layout is indexed by cell, not by the order of this loop. The ice goes onto the
        // object alone; _board learns of it from SyncIce at the next ClearLine.
        grid->SetIceStateDelay(layout.entries[static_cast<std::size_t>(cell.Index())],
                               static_cast<float>(ICE_APPEAR_DELAY));
    }
}

// Slide.

void BlockBoard::AdaptPos(engine::Vec3 boardPosition, float verticalScale) {
    engine::Node* board = CellParent();
    board->localPosition = boardPosition;
    localZ = boardPosition.z;
    closeLocalZ = localZ + CLOSE_DEPTH_OFFSET;
    // Overrides only the depth, so a vertical scale of 1.5 gives z = 0.2. The test also keeps a
    // zero scale from dividing.
    if (verticalScale > 0.0f) board->localPosition.z = 0.3f / verticalScale;
}

void BlockBoard::CloseBoard() {
    engine::Node* board = CellParent();
    // Stops a slide still under way, which would otherwise write the same z as the new one. The
    // node stays where it was, and the new tween starts from there.
    GetApp().Tweens().Kill(board);
    GetApp().Tweens().MoveZ(board, closeLocalZ - 1.0f, CLOSE_TIME);
}

void BlockBoard::OpenBoard() {
    engine::Node* board = CellParent();
    GetApp().Tweens().Kill(board);
    // Opening starts from closeLocalZ itself, while closing travels one unit further: with
    // closeLocalZ at 10, closing ends at 9 and opening starts at 10.
    board->localPosition.z = closeLocalZ;
    GetApp().Tweens().MoveZ(board, localZ, OPEN_TIME);
}

// Preview.

void BlockBoard::PreShow(const BoardPiece& block, bool showHint, engine::Vec2 headPoint) {
    // The hint comes before the position tests, so it shows even while the piece is away from the
    // board.
    if (showHint) ShowHint(block);
    // The dragged piece's cells are not in gridList yet, so the board-wide reset does not reach
    // them.
    for (WoodGrid* grid : block.GetGridsList()) {
        if (grid) grid->FinishPreShowClearLine();
    }
    const std::optional<Coord> head = BoardGeometry::GetCoordsByPos(headPoint.x, headPoint.y);
    // The head must be tested first, as it is empty when the point lies outside the board. Leaving
    // through FinishPreShow also makes CanDrop answer false.
    if (!head || !_board.FitsAt(block.GetShape(), *head)) {
        FinishPreShow();
        return;
    }
    curCoordsList = block.GetRelativeCoordsList(head->x, head->y);
    // During the tutorial one disallowed cell refuses the whole placement. curCoordsList is
    // already filled by then, and FinishPreShow empties it again.
    if (NeedShowGuide() && hooks.isValidCoord) {
        for (const Coord& cell : curCoordsList) {
            if (!hooks.isValidCoord(cell)) {
                FinishPreShow();
                return;
            }
        }
    }
    // One marker per cell of the piece: with nine markers and four cells, markers 0 to 3 light up
    // and 4 to 8 go dark, clearing leftovers of a larger piece.
    for (std::size_t i = 0; i < preGrids.size(); ++i) {
        engine::Node* pre = preGrids[i];
        if (!pre) continue;
        if (i < curCoordsList.size()) {
            pre->localPosition = GetPosByCoords(curCoordsList[i]);
            pre->SetActive(true);
        } else {
            pre->SetActive(false);
        }
    }
    PreShowClearLine();
}

// Ends the preview completely: markers, target cells, predicted lines and raised cells. Calling it
// with nothing shown does no harm.
void BlockBoard::FinishPreShow() {
    for (engine::Node* pre : preGrids) {
        if (pre) pre->SetActive(false);
    }
    curCoordsList.clear();
    clearRowList.clear();
    clearColList.clear();
    FinishPreShowClearLine();
}

// Drops the marks of the previous position first, then raises the cells of lines that the piece
// would complete at curCoordsList.
void BlockBoard::PreShowClearLine() {
    FinishPreShowClearLine();
    const LinePrediction prediction = _board.PredictLines(AsSpan(curCoordsList));
    clearRowList = prediction.clearRowList;
    clearColList = prediction.clearColList;
    // Each round takes the lowest set bit and then removes it, so 0b10100 visits cells 2 and 4.
    // Cells without an object are skipped.
    for (std::uint64_t rest = prediction.raised; rest != 0; rest &= rest - 1) {
        if (WoodGrid* grid = GetGrid(Coord::FromIndex(std::countr_zero(rest)))) {
            grid->PreShowClearLine();
        }
    }
}

void BlockBoard::FinishPreShowClearLine() {
    for (auto& row : gridList) {
        for (WoodGrid* grid : row) {
            if (grid) grid->FinishPreShowClearLine();
        }
    }
}

void BlockBoard::ShowHint(const BoardPiece& block) {
    const FitCount fits = _board.CountFits(block.GetShape());
    // A hint is given only when the piece has exactly one place left. Otherwise the markers are
    // left as they are, and hiding them is up to HideHint.
    if (fits.count != 1) return;
    const CoordList cells = block.GetRelativeCoordsList(fits.last.x, fits.last.y);
    ShowHint(AsSpan(cells));
}

// Markers beyond the target list are hidden, and targets beyond the available markers go unmarked.
void BlockBoard::ShowHint(std::span<const Coord> targetList) {
    for (std::size_t i = 0; i < hintList.size(); ++i) {
        DropHint* hint = hintList[i];
        if (i < targetList.size()) {
            hint->GetNode()->localPosition = GetPosByCoords(targetList[i]);
            hint->ShowSelf();
        } else {
            hint->HideSelf();
        }
    }
}

void BlockBoard::HideHint() {
    for (DropHint* hint : hintList) hint->HideSelf();
}

}  // namespace Tessaroo
